/*
 * Reads and writes the settings file in two stages. parseSettingsItems splits raw bytes into typed
 * items, and settingsFromItems walks them in a fixed order through ItemReader, clamping each value
 * and stopping where older, shorter files end. formatSettings writes the same order back, one item
 * per CRLF line except the five print-font items, which share one line. Fields are tied only by
 * their position in this order, so reading and writing must change together.
 */
#include "app/settingsfile.h"

#include <algorithm>
#include <cmath>

namespace corvane {

double SettingsItem::asNumber() const
{
    switch (type) {
    case Type::Number: return number;
    // Logical true reads as -1 as a number, so asLogical on that number is still true.
    case Type::Logical: return logical ? -1 : 0;
    case Type::Text: {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        return ok ? v : 0;
    }
    case Type::Empty: break;
    }
    return 0;
}

bool SettingsItem::asLogical() const
{
    switch (type) {
    case Type::Logical: return logical;
    case Type::Number: return number != 0;
    // Only the word True counts; the text "1" or a quoted "#TRUE#" reads as false.
    case Type::Text: return text.trimmed().compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
    case Type::Empty: break;
    }
    return false;
}

QString SettingsItem::asText() const
{
    switch (type) {
    case Type::Text: return text;
    case Type::Number: return QString::number(number, 'g', 15);
    case Type::Logical: return logical ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#");
    case Type::Empty: break;
    }
    return {};
}

namespace {

bool isSeparator(char c) { return c == ',' || c == '\n' || c == '\r'; }

// Classifies an unquoted item: blank becomes Empty, the two markers become Logical in any case, a
// finite decimal becomes Number, and anything else, including a non-finite number, stays Text.
SettingsItem classifyBare(const QByteArray& raw)
{
    SettingsItem item;
    const QByteArray bare = raw.trimmed();
    if (bare.isEmpty())
        return item;
    if (bare.compare("#TRUE#", Qt::CaseInsensitive) == 0 || bare.compare("#FALSE#", Qt::CaseInsensitive) == 0) {
        item.type = SettingsItem::Type::Logical;
        item.logical = bare.compare("#TRUE#", Qt::CaseInsensitive) == 0;
        return item;
    }
    bool ok = false;
    const double value = bare.toDouble(&ok);
    if (ok && std::isfinite(value)) {
        item.type = SettingsItem::Type::Number;
        item.number = value;
    } else {
        item.type = SettingsItem::Type::Text;
        item.text = QString::fromLatin1(bare);
    }
    return item;
}

} // namespace

std::vector<SettingsItem> parseSettingsItems(const QByteArray& data)
{
    std::vector<SettingsItem> items;
    qsizetype i = 0;
    const qsizetype n = data.size();
    while (i < n) {
        // Leading blanks are skipped, so an empty slot such as the middle of "1,,2" still yields
        // an Empty item through classifyBare.
        while (i < n && (data[i] == ' ' || data[i] == '\t'))
            ++i;
        if (i >= n)
            break;
        if (data[i] == '"') {
            // A missing closing quote runs the text to the end of the data.
            const qsizetype close = data.indexOf('"', i + 1);
            const qsizetype end = close < 0 ? n : close;
            SettingsItem item;
            item.type = SettingsItem::Type::Text;
            item.text = QString::fromLatin1(data.mid(i + 1, end - i - 1));
            items.push_back(item);
            i = end + 1;
            while (i < n && !isSeparator(data[i])) // anything after the quote up to the separator is dropped
                ++i;
        } else {
            qsizetype end = i;
            while (end < n && !isSeparator(data[end]))
                ++end;
            items.push_back(classifyBare(data.mid(i, end - i)));
            i = end;
        }
        // One separator ends the item; a CR LF pair counts as one line end.
        if (i < n && data[i] == '\r' && i + 1 < n && data[i + 1] == '\n')
            i += 2;
        else if (i < n)
            ++i;
    }
    return items;
}

namespace {

class ItemReader {
public:
    explicit ItemReader(const std::vector<SettingsItem>& items) : m_items(items) {}
    bool atEnd() const { return m_pos >= m_items.size(); }
    const SettingsItem& next()
    {
        // Reading past the end yields an Empty item, which converts to 0, false or empty text; the
        // clamps then apply, e.g. visibleRows becomes 3.
        static const SettingsItem empty;
        return m_pos < m_items.size() ? m_items[m_pos++] : empty;
    }

private:
    const std::vector<SettingsItem>& m_items;
    std::size_t m_pos = 0;
};

int toInt(double v)
{
    if (!std::isfinite(v))
        return 0;
    // The value is rounded to nearest and clamped to the int range before the cast, e.g. 3.6
    // becomes 4 and 1e12 becomes 2147483647.
    return static_cast<int>(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
}

} // namespace

Settings settingsFromItems(const std::vector<SettingsItem>& items, QSize screenTwips)
{
    Settings s;
    ItemReader in(items);
    // The atEnd checks sit only at the group boundaries of shorter file layouts; anything before
    // the next check is read whether present or not.
    if (in.atEnd())
        return s;

    const int port = toInt(in.next().asNumber());
    s.commPortNumber = (port < 1 || port > 4) ? 2 : port;
    const int top = toInt(in.next().asNumber());
    s.windowTop = top > screenTwips.height() ? 0 : top;
    const int left = toInt(in.next().asNumber());
    s.windowLeft = left > screenTwips.width() ? 0 : left;
    s.codePanelShown = in.next().asLogical();
    s.sensorPanelShown = in.next().asLogical();
    s.visibleRows = std::clamp(toInt(in.next().asNumber()), 3, 25);
    s.transferSpeed = std::clamp(toInt(in.next().asNumber()), 1, 6);
    s.repeatDelay = std::clamp(toInt(in.next().asNumber()), 0, 10);
    s.noRepeat = in.next().asLogical();
    if (in.atEnd())
        return s;
    for (auto& b : s.defaultBFBlock)
        b = static_cast<std::uint8_t>(std::clamp(toInt(in.next().asNumber()), 0, 255));
    for (int i = 0; i < 6; ++i) {
        // Only a value of exactly 1 ticks a box; its caption follows as the next item.
        s.spclValueChecked[i] = toInt(in.next().asNumber()) == 1;
        s.spclValueCaption[i] = in.next().asText();
    }
    s.sendBiofeedbackToDevice = toInt(in.next().asNumber()) == 1;
    if (in.atEnd())
        return s;
    s.printFont.name = in.next().asText();
    const double size = in.next().asNumber();
    s.printFont.size = size > 0 ? size : 10;
    s.printFont.bold = in.next().asLogical();
    s.printFont.italic = in.next().asLogical();
    s.printFont.index = std::max(0, toInt(in.next().asNumber()));
    // Files written before the timeline panel existed end here: it is shown.
    if (in.atEnd())
        return s;
    s.timelinePanelShown = in.next().asLogical();
    // Files written before the recent sessions were kept end here.
    if (in.atEnd())
        return s;
    // The count is clamped to 0..kRecentSessionsMax; an empty path is skipped but still uses up
    // one counted item.
    const int count = std::clamp(toInt(in.next().asNumber()), 0, kRecentSessionsMax);
    for (int i = 0; i < count && !in.atEnd(); ++i) {
        const QString path = in.next().asText();
        if (!path.isEmpty())
            s.recentSessions << path;
    }
    return s;
}

namespace {

bool storableInSettings(const QString& path)
{
    // A path passes only if a Latin-1 round trip gives it back unchanged and it has no double
    // quote, which quoted() would turn into an apostrophe.
    return !path.isEmpty() && !path.contains(u'"') && QString::fromLatin1(path.toLatin1()) == path;
}

} // namespace

QStringList rememberRecentSession(QStringList recent, const QString& path)
{
    if (!storableInSettings(path))
        return recent;
    // removeAll before prepend keeps each path once; e.g. [b, a, c] with a gives [a, b, c], and a
    // ninth distinct path drops the oldest.
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kRecentSessionsMax)
        recent.removeLast();
    return recent;
}

namespace {

QByteArray number(double v) { return QByteArray::number(v, 'g', 15); }
QByteArray quoted(const QString& text)
{
    QByteArray latin = text.toLatin1();
    latin.replace('"', '\''); // the syntax has no escape for a quote
    return '"' + latin + '"';
}
QByteArray logical(bool v) { return v ? "#TRUE#" : "#FALSE#"; }
const char* const kLineEnd = "\r\n";

} // namespace

QByteArray formatSettings(const Settings& s)
{
    QByteArray out;
    auto line = [&out](const QByteArray& text) { out += text + kLineEnd; };
    line(number(s.commPortNumber));
    line(number(s.windowTop));
    line(number(s.windowLeft));
    line(logical(s.codePanelShown));
    line(logical(s.sensorPanelShown));
    line(number(s.visibleRows));
    line(number(s.transferSpeed));
    line(number(s.repeatDelay));
    // noRepeat is written as quoted text, not as a logical; asLogical accepts the text True, so it
    // reads back the same.
    line(quoted(s.noRepeat ? QStringLiteral("True") : QStringLiteral("False")));
    for (std::uint8_t b : s.defaultBFBlock)
        line(number(b));
    for (int i = 0; i < 6; ++i) {
        line(number(s.spclValueChecked[i] ? 1 : 0));
        line(quoted(s.spclValueCaption[i]));
    }
    line(number(s.sendBiofeedbackToDevice ? 1 : 0));
    // The reader treats commas and line ends alike, so one shared line keeps the five font items
    // in the same order.
    line(quoted(s.printFont.name) + ',' + number(s.printFont.size) + ',' + logical(s.printFont.bold) + ','
         + logical(s.printFont.italic) + ',' + number(s.printFont.index));
    line(logical(s.timelinePanelShown));
    QStringList recent;
    for (const QString& path : s.recentSessions) {
        // Unstorable paths are dropped here too, so the count written matches the paths that
        // follow it.
        if (storableInSettings(path) && recent.size() < kRecentSessionsMax)
            recent << path;
    }
    line(number(recent.size()));
    for (const QString& path : recent)
        line(quoted(path));
    return out;
}

QByteArray firstRunSettings(int currentPortNumber, const PrintFont& printerFont)
{
    QByteArray out;
    out += number(currentPortNumber) + kLineEnd;
    out += QByteArray("0") + kLineEnd + "0" + kLineEnd;
    out += QByteArray("\"False\"") + kLineEnd + "\"False\"" + kLineEnd;
    out += QByteArray("7") + kLineEnd + "1" + kLineEnd + "2" + kLineEnd;
    out += QByteArray("\"False\"") + kLineEnd;
    out += QByteArray("0,15,30,95,243,98,96,104") + kLineEnd;
    out += QByteArray("15,131,60,25,0,17,1,2") + kLineEnd;
    out += QByteArray("2,85,60,71,0,192,255,255") + kLineEnd;
    out += QByteArray("1,\"7.83\",0,\"15.66\",0,\"273.2\"") + kLineEnd;
    out += QByteArray("0,\"200\",0,\"192\",0,\"37\"") + kLineEnd;
    out += QByteArray("0") + kLineEnd;
    // The trailing comma before the line end yields an Empty fifth item, read as font index 0. The
    // file ends there, so the timeline panel stays shown and the recent list stays empty.
    out += quoted(printerFont.name) + ',' + number(printerFont.size) + ',' + logical(printerFont.bold) + ','
           + logical(printerFont.italic) + ',' + kLineEnd;
    return out;
}

} // namespace corvane
