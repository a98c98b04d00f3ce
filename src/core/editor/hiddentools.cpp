/*
 * Accepted letters are upper-cased and appended, and the whole buffer is compared with each code
 * word. The buffer empties when a letter is refused, when it grows past the opening word's length,
 * or when a word matches.
 */
#include "editor/hiddentools.h"

namespace corvane {

namespace {

const QString kOpeningWord = QStringLiteral("LANTERN");
const QString kClosingWord = QStringLiteral("QUILT");

bool accepted(QChar letter)
{
    return kOpeningWord.contains(letter) || kClosingWord.contains(letter);
}

} // namespace

HiddenToolsWords::Switch HiddenToolsWords::type(QChar typed)
{
    // Both words are stored in capitals, so upper-casing first lets lower-case typing match.
    const QChar letter = typed.toUpper();
    if (!accepted(letter)) {
        m_buffer.clear();
        return Switch::None;
    }
    m_buffer += letter;
    if (m_buffer.size() > kOpeningWord.size()) {
        m_buffer.clear();
        return Switch::None;
    }
    if (m_buffer == kOpeningWord) {
        m_buffer.clear();
        return Switch::On;
    }
    if (m_buffer == kClosingWord) {
        m_buffer.clear();
        return Switch::Off;
    }
    return Switch::None;
}

} // namespace corvane
