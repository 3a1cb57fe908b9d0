#pragma once
// The client configurator ("Client Configurator"): the settings of the current client application
// and focus window, each change written at once (UserPref.ini, TechPref.ini) and applied to the
// client. A stay-on-top dialog that follows the client while it is open. OK closes (the changes are
// saved already); Cancel puts back the keys the dialog changed, and only those. The user and
// technical preference tabs stay hidden until Ctrl+Alt+U, or Ctrl+Alt+T / Ctrl+Shift+T.
//
// "Defaults..." opens ClientConfigDefaultsForm ("Client Application Default Configuration") over
// [Default Client Config] of the main settings file, written on OK.
#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "host/clientcfg/ClientConfigEdits.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QTabWidget;

namespace tes::host {

class ClientConfigForm final : public QDialog {
public:
    // changed: after each change and after Cancel put the keys back: the client is looked at again
    // (its windows restored when minimised, the configuration read again, the station refreshed).
    // defaultsChanged: the defaults dialog saved [Default Client Config].
    ClientConfigForm(clientConfigT& config, std::function<void()> changed, std::function<void()> defaultsChanged,
                     QWidget* parent = nullptr);
    ~ClientConfigForm() override;

    // The client or the focus window was taken again: the dialog shows it and its values.
    void refresh();
    void showUserPreferences();
    void showTechnicalPreferences();
    // The defaults dialog (the "Defaults..." button).
    void openDefaults();
    // How the defaults dialog is run (tests replace it): returns the dialog's result.
    std::function<int(QDialog&)> runDialog;

    void reject() override;

private:
    struct binding;
    QCheckBox* addCheck(QWidget* parent, clientKeyIdT key, const char* text, bool inverted, const char* hint = nullptr);
    QComboBox* addChoice(clientKeyIdT key, std::vector<std::pair<QString, int>> items);
    // A spin box over the key's range.
    QWidget* addNumber(clientKeyIdT key);
    QLayout* buildIdentity();
    QWidget* buildPositioning();
    QWidget* buildAppearance();
    QWidget* buildLinking();
    QTabWidget* buildPreferences();
    void write(clientKeyIdT key, int value);
    void applyRules();
    void showTab(int index);

    clientConfigT& config_;
    clientConfigEditsT edits_;
    std::function<void()> changed_;
    std::function<void()> defaultsChanged_;
    std::vector<std::unique_ptr<binding>> bindings_;
    QLabel* appIcon_ = nullptr;
    QLabel* application_ = nullptr;
    QLabel* focus_ = nullptr;
    QCheckBox* useTessary_ = nullptr;
    QCheckBox* follows_ = nullptr;
    QCheckBox* dock_ = nullptr;
    QCheckBox* noSpacing_ = nullptr;
    QCheckBox* noCaps_ = nullptr;
    QWidget* clientPanels_ = nullptr;
    QTabWidget* preferences_ = nullptr;
    bool loading_ = false;
};

class ClientConfigDefaultsForm final : public QDialog {
public:
    explicit ClientConfigDefaultsForm(QWidget* parent = nullptr);
    // Writes the values the user changed (OK); true when every write succeeded.
    bool save();

private:
    struct field;
    std::vector<std::unique_ptr<field>> fields_;
};

}  // namespace tes::host
