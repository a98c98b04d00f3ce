#pragma once
// The settings file "Corvane.In2": items in the comma-and-line syntax (plain
// decimal numbers, text in double quotes, #TRUE# / #FALSE#; a comma and a line
// end separate items alike), read once at start-up and written at exit.

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace corvane {

struct PrintFont {
    QString name;
    double size = 10;
    bool bold = false;
    bool italic = false;
    int index = 0; // PrintFontIndex
};

struct Settings {
    int commPortNumber = 2;
    int windowTop = 0;  // 1/1440 inch
    int windowLeft = 0; // 1/1440 inch
    bool codePanelShown = false;   // fraBfrCodeVal, mnuViewCode
    bool sensorPanelShown = false; // fraADCdata, mnuViewADC
    int visibleRows = 7;
    int transferSpeed = 1; // sldrXferSpeed; Timer1 interval = value x 10 ms
    int repeatDelay = 2;   // sldReptDelay
    bool noRepeat = false; // chkNoRepeat
    std::array<std::uint8_t, 24> defaultBFBlock{0, 15, 30, 95, 243, 98, 96, 104, 15, 131, 60, 25,
                                                0, 17, 1, 2, 2, 85, 60, 71, 0, 192, 255, 255};
    std::array<bool, 6> spclValueChecked{true, false, false, false, false, false}; // chkSpclValu
    std::array<QString, 6> spclValueCaption{QStringLiteral("7.83"), QStringLiteral("15.66"),
                                            QStringLiteral("273.2"), QStringLiteral("200"),
                                            QStringLiteral("192"), QStringLiteral("37")}; // lblSpclValu
    bool sendBiofeedbackToDevice = false; // chkSendKv2Corv
    PrintFont printFont;
    // The session timeline panel (mnuViewTimeline); shown unless the user hid it.
    bool timelinePanelShown = true;
    // File > Open Recent: the last sessions opened, the newest first.
    QStringList recentSessions;
};

constexpr int kRecentSessionsMax = 8;

// The recent sessions after `path` was opened: it moves to the front, appears
// once, and the list keeps the newest kRecentSessionsMax. A path the settings
// file cannot hold unchanged (outside Latin-1, or with a double quote) is left
// out rather than stored as a different path.
QStringList rememberRecentSession(QStringList recent, const QString& path);

// One item of the comma-and-line syntax.
struct SettingsItem {
    enum class Type { Number, Text, Logical, Empty } type = Type::Empty;
    double number = 0;
    QString text;
    bool logical = false;

    double asNumber() const;
    bool asLogical() const; // #TRUE#, a nonzero number or the text "True"
    QString asText() const;
};

std::vector<SettingsItem> parseSettingsItems(const QByteArray& data);

// Applies the items in the order of the file's lines with the clamping rules.
// screenTwips is the screen size in 1/1440 inch for the window position check.
Settings settingsFromItems(const std::vector<SettingsItem>& items, QSize screenTwips);

// The file as written at exit.
QByteArray formatSettings(const Settings& settings);

// The first-run file, written when no settings file exists.
QByteArray firstRunSettings(int currentPortNumber, const PrintFont& printerFont);

} // namespace corvane
