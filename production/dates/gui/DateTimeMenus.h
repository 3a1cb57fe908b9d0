#pragma once
// Menus that insert date and time commands into a long form at the caret. Each time one opens, its
// items are captioned with their text, a tab and what their keys would print now.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "production/dates/DateClock.h"
#include "production/dates/DateLocale.h"
#include "production/dates/DateTimeKeys.h"
#include "production/dates/DateTimeTokens.h"

class QMenu;
class QMenuBar;
class QWidget;

namespace tes::gui {

// Program text in these widgets.
QString dateGuiText(std::string_view programText);
std::string dateProgramText(const QString& text);

// Where "now", the names and the formats come from, and the custom editor's help. A clock or locale
// given must outlive the menus and editors made with it; none: the system's clock, the user's LC_TIME.
struct dateTimeContextT {
    const dates::DateClock* clock = nullptr;
    const dates::DateLocale* locale = nullptr;
    std::function<void(int topic)> openHelp;  // none: the Help button is disabled
};

// Resolves keys the way the custom editor's preview does, with its own register (an expansion's
// register is never touched).
class DateTimeResolver {
public:
    explicit DateTimeResolver(const dateTimeContextT& context);
    DateTimeResolver(const DateTimeResolver&) = delete;
    DateTimeResolver& operator=(const DateTimeResolver&) = delete;

    dates::producedTextT produce(std::string_view keys) { return dates::produceDateTimeKeys(keys, tokens_); }

private:
    dates::SystemDateClock systemClock_;
    std::unique_ptr<dates::DateLocale> ownLocale_;
    dates::DateTimeTokens tokens_;
};

// A menu item: its caption and the keys it inserts; showsValue: captioned with what the keys print.
struct dateTimeItemT {
    QString caption;
    std::string keys;
    bool showsValue = true;
};

using insertKeysFn = std::function<void(const std::string& keys)>;

// Adds a menu of such items to the bar; the resolver must outlive the menu.
QMenu* addDateTimeMenu(QMenuBar& bar, const QString& title, std::vector<dateTimeItemT> items,
                       DateTimeResolver& resolver, insertKeysFn insert);

// The long-form editor's "Date" and "Time" menus: today, yesterday and tomorrow as short and long
// dates, the short and long time, and the custom editor ("Custom Date...", "Custom Time..."), whose
// result is inserted as it stands. Lives as long as the bar.
class DateTimeMenus final : public QObject {
public:
    DateTimeMenus(QMenuBar& bar, dateTimeContextT context, insertKeysFn insert);

    QMenu& dateMenu() const { return *date_; }
    QMenu& timeMenu() const { return *time_; }

private:
    void addCustomItem(QMenu& menu, const QString& caption);

    dateTimeContextT context_;
    DateTimeResolver resolver_;
    insertKeysFn insert_;
    QMenu* date_ = nullptr;
    QMenu* time_ = nullptr;
};

}  // namespace tes::gui
