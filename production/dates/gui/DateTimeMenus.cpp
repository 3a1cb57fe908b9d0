/*
 * Builds the long-form editor's Date and Time menus on a menu bar, and converts text between the
 * program's strings and QString by way of UTF-16. addDateTimeMenu adds one action per item. Each
 * action inserts its keys through the insert callback when triggered. Each time the menu is about
 * to show, the captions are recomputed through a shared DateTimeResolver. DateTimeMenus owns the
 * context, the resolver and the callback for as long as the bar lives. It adds a custom entry to
 * each menu that opens CustomDateTimeEditor and inserts the editor's keys if the dialog is
 * accepted.
 */
#include "production/dates/gui/DateTimeMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "base/Text.h"
#include "production/KeySequenceDef.h"
#include "production/dates/gui/CustomDateTimeEditor.h"

namespace tes::gui {

QString dateGuiText(std::string_view programText) { return QString::fromStdU16String(toUtf16(programText)); }

std::string dateProgramText(const QString& text) { return fromUtf16(text.toStdU16String()); }

// ownLocale_ is made only when the context has no locale, and tokens_ then binds to it. This
// relies on systemClock_ and ownLocale_ being declared before tokens_.
DateTimeResolver::DateTimeResolver(const dateTimeContextT& context)
    : ownLocale_(context.locale != nullptr ? nullptr : std::make_unique<dates::DateLocale>()),
      tokens_(context.clock != nullptr ? *context.clock : systemClock_,
              context.locale != nullptr ? *context.locale : *ownLocale_) {}

QMenu* addDateTimeMenu(QMenuBar& bar, const QString& title, std::vector<dateTimeItemT> items,
                       DateTimeResolver& resolver, insertKeysFn insert) {
    QMenu* menu = bar.addMenu(title);
    std::vector<std::pair<QAction*, dateTimeItemT>> shown;
    for (dateTimeItemT& item : items) {
        QAction* action = menu->addAction(item.caption);
        // The keys are copied into the lambda here because the item is moved into shown on the
        // next line.
        QObject::connect(action, &QAction::triggered, menu, [insert, keys = item.keys] { insert(keys); });
        shown.emplace_back(action, std::move(item));
    }
    // The lambda owns the item list and holds the resolver only by reference. The clock is read
    // again on every opening.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&resolver, shown = std::move(shown)] {
        for (const auto& [action, item] : shown) {
            if (!item.showsValue) continue;
            // A value is text, never a mnemonic.
            const QString value = dateGuiText(resolver.produce(item.keys).text).replace('&', QStringLiteral("&&"));
            // The caption is rebuilt from the stored base caption each time, so a second opening
            // replaces the value after the tab instead of appending another one.
            action->setText(item.caption + '\t' + value);
        }
    });
    return menu;
}

DateTimeMenus::DateTimeMenus(QMenuBar& bar, dateTimeContextT context, insertKeysFn insert)
    : QObject(&bar), context_(std::move(context)), resolver_(context_), insert_(std::move(insert)) {
    static constexpr std::pair<const char*, const char*> days[] = {{"Yesterday", "-1"}, {"Today", "0"}, {"Tomorrow", "+1"}};
    std::vector<dateTimeItemT> dateItems;
    for (const auto& [day, content] : days) {
        // The content is a day offset. For example, ("Short_Date", "-1") yields
        // "{Short_Date}-1{/Short_Date}", which is yesterday's short date.
        dateItems.push_back({QStringLiteral("%1 Short Date").arg(QLatin1String(day)), writeCommand("Short_Date", content)});
        dateItems.push_back({QStringLiteral("%1 Long Date").arg(QLatin1String(day)), writeCommand("Long_Date", content)});
    }
    date_ = addDateTimeMenu(bar, QStringLiteral("Date"), std::move(dateItems), resolver_, insert_);
    addCustomItem(*date_, QStringLiteral("Custom Date..."));

    time_ = addDateTimeMenu(bar, QStringLiteral("Time"),
                            {{QStringLiteral("Short Time"), writeCommand("ShortTime")},
                             {QStringLiteral("Long Time"), writeCommand("LongTime")}},
                            resolver_, insert_);
    addCustomItem(*time_, QStringLiteral("Custom Time..."));
}

void DateTimeMenus::addCustomItem(QMenu& menu, const QString& caption) {
    menu.addSeparator();
    connect(menu.addAction(caption), &QAction::triggered, this, [this] {
        // The parent is the bar given to the constructor, so the dialog opens over the bar's
        // window.
        CustomDateTimeEditor editor(context_, static_cast<QMenuBar*>(parent())->window());
        if (editor.exec() == QDialog::Accepted) insert_(editor.keys());
    });
}

}  // namespace tes::gui
