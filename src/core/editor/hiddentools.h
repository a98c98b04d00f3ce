#pragma once
// The code words of the hidden tools mode, typed while the value slider has the
// keyboard focus: "LANTERN" switches the mode on, "QUILT" off. Only the letters
// of the two words count; any other character starts over, and there is no
// sliding match: an eighth accepted letter without a match empties the buffer.

#include <QString>

namespace corvane {

class HiddenToolsWords {
public:
    enum class Switch { None, On, Off };

    // One character typed (KeyWordBuffer steps 1 to 7).
    Switch type(QChar typed);
    const QString& buffer() const { return m_buffer; }

private:
    QString m_buffer; // KeyWordBuffer
};

} // namespace corvane
