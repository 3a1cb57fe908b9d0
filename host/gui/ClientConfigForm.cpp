/*
 * Two dialogs over a client application's configuration. ClientConfigForm builds one control per
 * configuration key through addCheck, addChoice and addNumber; each registers a binding whose show
 * puts a stored value into the control, and whose signal sends the user's change to write. refresh
 * fills every binding from config_ while loading_ is set, so filled values are not written back,
 * then applyRules enables controls according to client, focus and options. Each edit goes to
 * edits_ at once and changed_ is called; Cancel restores the edits. ClientConfigDefaultsForm edits
 * the default client configuration and on save writes only fields whose value differs from the one
 * shown at opening.
 */
#include "host/gui/ClientConfigForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>

#include "base/Text.h"
#include "host/clientcfg/ClientChoices.h"
#include "host/gui/CaptionBar.h"
#include "settings/TesOptions.h"

namespace tes::host {
namespace {

using Key = clientKeyIdT;

// Converts text through toUtf8 into a QString for the labels.
QString qtText(std::string_view programText) { return QString::fromStdString(toUtf8(programText)); }

// The dialog's hints: Windows line ends become Qt's.
QString hint(const char* text) { return QString::fromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

constexpr const char* useTessaryHint =
    "When unchecked, Tessary does not interact with the current application.\r\nA round red light is displayed on "
    "the caption.";
constexpr const char* followsHint =
    "When checked, Tessary follows the windows to which you want to dock automatically.\r\nElse Tessary is "
    "positioned manually by the user.";
constexpr const char* suspendLinkingHint =
    "When checked, linking is suspended for the current application.\r\nLinking can be toggled on or off.\r\nA round "
    "light on the caption indicates if linking is active (green) or suspended (orange).";
constexpr const char* disableCapsHint =
    "When checked, capitalization is disabled for the current focus.\r\nCapitalization can be toggled on or off in "
    "the window where you are typing.";
constexpr const char* disableSpacingHint =
    "When checked, spacing is disabled for the current focus.\r\nSpacing can be toggled on or off in the window "
    "where you are typing";
constexpr const char* glossaryLinesHint = "Number of glossary lines in vertical mode";

// Label and value pairs for a combo box, in the order of choices.
template <std::size_t N>
std::vector<std::pair<QString, int>> namedChoices(const std::array<clientChoiceT, N>& choices) {
    std::vector<std::pair<QString, int>> items;
    for (const clientChoiceT& choice : choices) items.emplace_back(qtText(choice.name), choice.value);
    return items;
}

// Label and value pairs where each value is shown as its decimal number.
template <std::size_t N>
std::vector<std::pair<QString, int>> numberChoices(const std::array<int, N>& values) {
    std::vector<std::pair<QString, int>> items;
    for (const int value : values) items.emplace_back(QString::number(value), value);
    return items;
}

// Shows the item of a value. A value the list does not offer (a hand-edited file) gets an item of
// its own, in order, so that the box shows what is in force and nothing is written unless the user
// picks another.
void selectValue(QComboBox& box, int value) {
    int index = box.findData(value);
    if (index < 0) {
        // Assumes the items are sorted by value: with items 10, 20 and 40 and value 30, findData
        // fails, the scan stops at index 2 because 40 is not below 30, and an item labelled 30 is
        // inserted there.
        index = 0;
        while (index < box.count() && box.itemData(index).toInt() < value) ++index;
        box.insertItem(index, QString::number(value), value);
    }
    box.setCurrentIndex(index);
}

// Places the widgets side by side without margins and with a trailing stretch, so they keep their
// natural width on the left; the holder is reparented when added to a layout.
QWidget* row(std::initializer_list<QWidget*> widgets) {
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets) layout->addWidget(widget);
    layout->addStretch();
    return holder;
}

std::string programIconName(std::string_view executable) {
    std::string name(executable);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

}  // namespace

// A control and the key it shows: show() puts a value of the configuration into it.
struct ClientConfigForm::binding {
    // The key whose value the control shows and writes, and the control, which applyRules enables
    // or disables.
    clientKeyIdT key;
    QWidget* widget;
    std::function<void(int)> show;
};

ClientConfigForm::ClientConfigForm(clientConfigT& config, std::function<void()> changed,
                                   std::function<void()> defaultsChanged, QWidget* parent)
    : QDialog(parent),
      config_(config),
      edits_(config),
      changed_(std::move(changed)),
      defaultsChanged_(std::move(defaultsChanged)) {
    // backUpPreferenceFiles runs on the configuration's files before any control exists, so before
    // any edit can be written.
    setObjectName(QStringLiteral("ClientConfigForm"));
    setWindowTitle(QStringLiteral("Client Configurator"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowIcon(QIcon::fromTheme(QStringLiteral("tessary"), programIcon()));
    backUpPreferenceFiles(config_.files());

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buildIdentity());
    // Not inverted: checked means UseTessary is true, and its state shows or hides the client
    // panels.
    useTessary_ = addCheck(this, Key::UseTessary, "Use Tessary with this application", false, useTessaryHint);
    layout->addWidget(useTessary_);
    clientPanels_ = new QWidget;
    auto* panels = new QVBoxLayout(clientPanels_);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->addWidget(buildPositioning());
    panels->addWidget(buildAppearance());
    panels->addWidget(buildLinking());
    layout->addWidget(clientPanels_);
    // The preference tabs stay hidden until one of the shortcuts below opens them.
    preferences_ = buildPreferences();
    preferences_->hide();
    layout->addWidget(preferences_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* defaults = buttons->addButton(QStringLiteral("Defaults..."), QDialogButtonBox::ResetRole);
    QObject::connect(defaults, &QPushButton::clicked, this, [this] { openDefaults(); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // the panels come and go with "Use Tessary"

    // Ctrl+Alt+T and Ctrl+Shift+T both open the technical tab.
    new QShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+U")), this, [this] { showUserPreferences(); });
    new QShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+T")), this, [this] { showTechnicalPreferences(); });
    new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+T")), this, [this] { showTechnicalPreferences(); });
    // refresh must come after every control is built, because it shows the values through the
    // bindings they registered.
    refresh();
    useTessary_->setFocus();
}

ClientConfigForm::~ClientConfigForm() = default;

QLayout* ClientConfigForm::buildIdentity() {
    auto* identity = new QGridLayout;
    appIcon_ = new QLabel;
    appIcon_->setFixedSize(32, 32);
    application_ = new QLabel;
    focus_ = new QLabel;
    for (QLabel* label : {application_, focus_}) label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    identity->addWidget(appIcon_, 0, 0, 2, 1, Qt::AlignTop);
    identity->addWidget(new QLabel(QStringLiteral("Current application:")), 0, 1);
    identity->addWidget(application_, 0, 2);
    identity->addWidget(new QLabel(QStringLiteral("Current focus:")), 1, 1);
    identity->addWidget(focus_, 1, 2);
    identity->setColumnStretch(2, 1);
    return identity;
}

QWidget* ClientConfigForm::buildPositioning() {
    auto* positioning = new QGroupBox(QStringLiteral("Positioning"));
    auto* place = new QFormLayout(positioning);
    // Inverted: checked means PositionTessaryManually is false, that is, the station follows the
    // application.
    follows_ = addCheck(positioning, Key::PositionTessaryManually, "Tessary follows application automatically", true,
                        followsHint);
    place->addRow(follows_);
    // applyRules enables this box only while follows_ is checked.
    dock_ = addCheck(positioning, Key::EnableDocking, "Dock to current window:", false);
    place->addRow(dock_, row({addChoice(Key::StationAlignment, namedChoices(alignmentChoices))}));
    return positioning;
}

QWidget* ClientConfigForm::buildAppearance() {
    auto* appearance = new QGroupBox(QStringLiteral("Appearance"));
    auto* look = new QFormLayout(appearance);
    look->addRow(QStringLiteral("Table order:"), row({addChoice(Key::StationTableOrder, namedChoices(tableOrderChoices))}));
    look->addRow(QStringLiteral("Tables shown:"),
                 row({addCheck(appearance, Key::WordTableVisibility, "Word", false),
                      addCheck(appearance, Key::PhraseTableVisibility, "Phrase", false),
                      addCheck(appearance, Key::GlossaryTableVisibility, "Glossary", false)}));
    look->addRow(QStringLiteral("Station lines:"), row({addNumber(Key::NbStationLines)}));
    QWidget* glossaryLines = addNumber(Key::NbGlossaryTableLines);
    glossaryLines->setToolTip(hint(glossaryLinesHint));
    look->addRow(QStringLiteral("Table lines (vertical):"),
                 row({new QLabel(QStringLiteral("Word")), addNumber(Key::NbWordTableLines),
                      new QLabel(QStringLiteral("Phrase")), addNumber(Key::NbPhraseTableLines),
                      new QLabel(QStringLiteral("Glossary")), glossaryLines}));
    return appearance;
}

QWidget* ClientConfigForm::buildLinking() {
    auto* linking = new QGroupBox(QStringLiteral("Linking"));
    auto* links = new QVBoxLayout(linking);
    // All three linking boxes are inverted: checking one writes false to ActivateLinking,
    // EnableSpacing or EnableCaps.
    links->addWidget(addCheck(linking, Key::ActivateLinking, "Suspend linking", true, suspendLinkingHint));
    noSpacing_ = addCheck(linking, Key::EnableSpacing, "Disable spacing for current focus", true, disableSpacingHint);
    noCaps_ = addCheck(linking, Key::EnableCaps, "Disable capitalization for current focus", true, disableCapsHint);
    links->addWidget(noSpacing_);
    links->addWidget(noCaps_);
    return linking;
}

QTabWidget* ClientConfigForm::buildPreferences() {
    auto* tabs = new QTabWidget;
    auto* user = new QWidget;
    auto* userForm = new QFormLayout(user);
    // Both user preferences offer fixed lists of numbers; a stored number not in a list gets its
    // own item through selectValue.
    userForm->addRow(QStringLiteral("Clipboard threshold:"), addChoice(Key::CopyPasteLevel, numberChoices(clipboardThresholds)));
    userForm->addRow(QStringLiteral("Throttle:"), addChoice(Key::Throttle, numberChoices(throttleChoices)));
    tabs->addTab(user, QStringLiteral("User Preferences"));

    // The switches beside the delivery methods: the tab stays short enough for small screens.
    auto* technical = new QWidget;
    auto* columns = new QHBoxLayout(technical);
    auto* switches = new QVBoxLayout;
    // Plain switches, not inverted: checked writes true.
    switches->addWidget(addCheck(technical, Key::SmartPaste, "Smart paste", false));
    switches->addWidget(addCheck(technical, Key::AttachInput, "Attach input", false));
    switches->addWidget(addCheck(technical, Key::BypassOtherHooks, "Bypass other hooks", false));
    switches->addStretch();
    auto* techForm = new QFormLayout;
    columns->addLayout(switches);
    columns->addLayout(techForm);
    const std::pair<const char*, Key> methods[] = {
        {"Send one by one method:", Key::SendOneByOneMethod}, {"Post backspace method:", Key::PostBackspaceMethod},
        {"Post tab method:", Key::PostTabMethod},             {"Post return method:", Key::PostReturnMethod},
        {"Post other character method:", Key::PostOtherCharacterMethod}, {"Paste method:", Key::PasteMethod},
        {"Select all method:", Key::SelectAllMethod},         {"Copy selection method:", Key::CopySelectionMethod},
        {"Left arrow method:", Key::LeftArrowMethod},
    };
    // Each delivery method is a spin box limited to its key's range.
    for (const auto& [label, key] : methods) techForm->addRow(QString::fromUtf8(label), row({addNumber(key)}));
    tabs->addTab(technical, QStringLiteral("Technical Preferences"));
    return tabs;
}

// The box writes checked != inverted and show sets checked to (value != 0) != inverted, so the two
// agree: with inverted true a stored 1 shows unchecked, and checking the box writes 0.
QCheckBox* ClientConfigForm::addCheck(QWidget* parent, clientKeyIdT key, const char* text, bool inverted,
                                      const char* hintText) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    if (hintText != nullptr) box->setToolTip(hint(hintText));
    QObject::connect(box, &QCheckBox::toggled, this, [this, key, inverted](bool checked) { write(key, checked != inverted); });
    bindings_.push_back(std::make_unique<binding>(
        binding{key, box, [box, inverted](int value) { box->setChecked((value != 0) != inverted); }}));
    return box;
}

// activated fires only on the user's pick, not on show's selection; show uses selectValue, which
// may add an item for a value the list lacks.
QComboBox* ClientConfigForm::addChoice(clientKeyIdT key, std::vector<std::pair<QString, int>> items) {
    auto* box = new QComboBox;
    for (const auto& [text, value] : items) box->addItem(text, value);
    QObject::connect(box, &QComboBox::activated, this, [this, key, box](int index) { write(key, box->itemData(index).toInt()); });
    bindings_.push_back(std::make_unique<binding>(binding{key, box, [box](int value) { selectValue(*box, value); }}));
    return box;
}

// valueChanged fires also when show sets the value; loading_ keeps those from being written. The
// range comes from the key's definition and setValue clamps a stored value outside it.
QWidget* ClientConfigForm::addNumber(clientKeyIdT key) {
    auto* box = new QSpinBox;
    box->setRange(clientKeyDef(key).min, clientKeyDef(key).max);
    QObject::connect(box, &QSpinBox::valueChanged, this, [this, key](int value) { write(key, value); });
    bindings_.push_back(std::make_unique<binding>(binding{key, box, [box](int value) { box->setValue(value); }}));
    return box;
}

// Sets loading_ so that controls filled from config_ do not call write, then names the client and
// the focus, picks the program's icon and applies the rules.
void ClientConfigForm::refresh() {
    loading_ = true;
    const windowIdentityT& client = config_.client();
    const windowIdentityT& focus = config_.focus();
    // The program name, or (unknown program) when empty, followed by the window class when there
    // is one.
    const auto describe = [](const windowIdentityT& window) {
        const QString program =
            qtText(window.executableName.empty() ? std::string("(unknown program)") : window.executableName);
        return window.className.empty() ? program : program + QStringLiteral("  (window class ") +
                                                        qtText(window.className) + QStringLiteral(")");
    };
    application_->setText(config_.hasClient() ? describe(client) : QStringLiteral("none"));
    focus_->setText(config_.hasFocus() ? describe(focus) : QStringLiteral("none"));
    // Looks up the lower-cased executable name in the desktop's icon theme, falling back to the
    // generic executable icon.
    const QIcon program = QIcon::fromTheme(qtText(programIconName(client.executableName)),
                                           QIcon::fromTheme(QStringLiteral("application-x-executable")));
    // Programs without an icon in the desktop's theme get no empty square.
    appIcon_->setPixmap(config_.hasClient() ? program.pixmap(32, 32) : QPixmap());
    appIcon_->setVisible(config_.hasClient() && !program.isNull());
    for (const auto& b : bindings_) b->show(config_.value(b->key));
    loading_ = false;
    // applyRules runs after loading_ is cleared because it reads the checkboxes just filled.
    applyRules();
}

// A control is enabled only with a client, and for a key not of the Client part only when there is
// also a focus. The client panels follow the Use Tessary box and docking needs follows_.
void ClientConfigForm::applyRules() {
    const bool client = config_.hasClient();
    for (const auto& b : bindings_)
        b->widget->setEnabled(client && (clientKeyDef(b->key).part == clientPartT::Client || config_.hasFocus()));
    clientPanels_->setVisible(useTessary_->isChecked());
    dock_->setEnabled(client && follows_->isChecked());
    const tessaryOptionsT& o = options();
    // These two lines only ever disable: the loop above enables the switches again on each call,
    // and they stay off while the options turn automatic spacing or capitals off.
    if (!o.spacing.autoSpaces) noSpacing_->setEnabled(false);
    if (!o.capitalization.autoCapitals) noCaps_->setEnabled(false);
}

// Ignored while refresh fills the controls. Boolean and tri-state keys take a flag, any non-zero
// value being true; other keys take the integer. After each edit the rules are applied again,
// changed_ is called and the dialog is raised.
void ClientConfigForm::write(clientKeyIdT key, int value) {
    if (loading_) return;
    const keyTypeT type = clientKeyDef(key).type;
    if (type == keyTypeT::Boolean || type == keyTypeT::TriState) edits_.setFlag(key, value != 0);
    else edits_.setInteger(key, value);
    applyRules();
    if (changed_) changed_();
    raise();
}

// On Cancel a non-empty edits_ is restored and changed_ called; with no edits nothing is reported.
void ClientConfigForm::reject() {
    if (!edits_.empty()) {
        edits_.restore();
        if (changed_) changed_();
    }
    QDialog::reject();
}

// adjustSize grows the fixed-size dialog to include the tabs; the frame is then moved up so its
// bottom lies inside the screen's available area, and if it is taller than that area its top is
// aligned instead.
void ClientConfigForm::showTab(int index) {
    preferences_->show();
    preferences_->setCurrentIndex(index);
    // Grown by the tabs: kept inside the screen.
    adjustSize();
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        QRect frame = frameGeometry();
        if (frame.bottom() > area.bottom()) frame.moveBottom(area.bottom());
        if (frame.top() < area.top()) frame.moveTop(area.top());
        move(frame.topLeft());
    }
}

// Index 0 is the user tab and 1 the technical tab, in the order buildPreferences adds them.
void ClientConfigForm::showUserPreferences() { showTab(0); }
void ClientConfigForm::showTechnicalPreferences() { showTab(1); }

// Tests set runDialog to answer the dialog; otherwise exec runs it. Only OK saves, calls
// defaultsChanged_ and refreshes the controls from config_.
void ClientConfigForm::openDefaults() {
    ClientConfigDefaultsForm dialog(this);
    const int result = runDialog ? runDialog(dialog) : dialog.exec();
    if (result != QDialog::Accepted) return;
    dialog.save();
    if (defaultsChanged_) defaultsChanged_();
    refresh();
}

// ---------------------------------------------------------------- defaults

// A control over one key of [Default Client Config]: the value shown at opening, the value now, and
// how it is written.
struct ClientConfigDefaultsForm::field {
    // The value the control showed at opening, a getter for its value now, and the writer of that
    // value, which returns whether it was stored.
    int shown = 0;
    std::function<int()> value;
    std::function<bool(int)> write;
};

ClientConfigDefaultsForm::ClientConfigDefaultsForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ClientConfigDefaultsForm"));
    setWindowTitle(QStringLiteral("Client Application Default Configuration"));
    // All fields start from the default client configuration held in the options.
    const clientConfigValuesT& d = options().defaultClientConfig;
    auto* form = new QFormLayout;

    const auto addField = [&](const char* label, QWidget* widget, int shown, std::function<int()> value,
                              std::function<bool(int)> write) {
        form->addRow(QString::fromUtf8(label), widget);
        fields_.push_back(std::make_unique<field>(field{shown, std::move(value), std::move(write)}));
    };
    const auto choice = [&](const char* label, std::vector<std::pair<QString, int>> items, int current,
                            std::function<bool(int)> write) {
        auto* box = new QComboBox;
        box->setObjectName(QString::fromUtf8(label));
        for (const auto& [text, value] : items) box->addItem(text, value);
        selectValue(*box, current);
        // shown is read back from the box after selectValue, so it equals what is displayed even
        // for a value the list did not offer.
        addField(label, box, box->currentData().toInt(), [box] { return box->currentData().toInt(); }, std::move(write));
    };
    const auto yesNo = [&](const char* label, bool current, const optionT<clientConfigValuesT, bool>& option) {
        // Yes stands for 1 and No for 0; the writer turns the value back into a bool.
        choice(label, {{QStringLiteral("Yes"), 1}, {QStringLiteral("No"), 0}}, current ? 1 : 0,
               [&option](int value) { return setOption(option, value != 0); });
    };
    // A spin box from min to 20. A stored 25 shows as 20 and shown is taken after the clamp, so 20
    // is written only if the user changes the box.
    const auto lines = [&](const char* label, int min, int current, const optionT<clientConfigValuesT, int>& option) {
        auto* box = new QSpinBox;
        box->setObjectName(QString::fromUtf8(label));
        box->setRange(min, 20);
        box->setValue(current);
        addField(label, box, box->value(), [box] { return box->value(); },
                 [&option](int value) { return setOption(option, value); });
    };

    yesNo("Use Tessary:", d.useTessary, opt::UseTessary);
    choice("Station alignment:", namedChoices(alignmentChoices), d.stationAlignment,
           [](int value) { return setOption(opt::StationAlignment, value); });
    choice("Station table order:", namedChoices(tableOrderChoices), d.stationTableOrder,
           [](int value) { return setOption(opt::StationTableOrder, value); });
    // Station lines may be 0; the table lines start at 1.
    lines("Station lines:", 0, d.nbStationLines, opt::NbStationLines);
    yesNo("Word table visible:", d.wordTableVisible, opt::WordTableVisibility);
    yesNo("Phrase table visible:", d.phraseTableVisible, opt::PhraseTableVisibility);
    yesNo("Glossary table visible:", d.glossaryTableVisible, opt::GlossaryTableVisibility);
    lines("Word table lines:", 1, d.nbWordTableLines, opt::NbWordTableLines);
    lines("Phrase table lines:", 1, d.nbPhraseTableLines, opt::NbPhraseTableLines);
    lines("Glossary table lines:", 1, d.nbGlossaryTableLines, opt::NbGlossaryTableLines);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// Writes each field whose value differs from the one shown at opening; each such write is
// attempted even after an earlier one fails, because write is called before && saved. Returns true
// only when every attempted write succeeds.
bool ClientConfigDefaultsForm::save() {
    bool saved = true;
    for (const auto& f : fields_)
        if (f->value() != f->shown) saved = f->write(f->value()) && saved;
    return saved;
}

}  // namespace tes::host
