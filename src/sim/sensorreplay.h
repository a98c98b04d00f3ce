#pragma once
// Replaying a sensor recording: the simulated unit sends the recorded packets
// at their recorded times (scaled by a speed) instead of made-up ones.
//
// A receiver shows a packet when the packet after it arrives (its marker
// confirms it), and a recording notes the time it was shown. So the packet of
// reading k goes out at the time of reading k-1, and reading k is shown again
// at its own recorded time, when packet k+1 confirms it. The first packet goes
// out at once.

#include "link/sensorrecording.h"

#include <QByteArray>
#include <optional>
#include <vector>

namespace corvane::sim {

class SensorReplay {
public:
    SensorReplay() = default;
    // speed 2 plays twice as fast.
    SensorReplay(const SensorRecordingContents& recording, double speed);

    // The bytes of every packet due `elapsed` seconds after the replay began
    // that has not been taken yet, in recorded order.
    QByteArray takeDue(double elapsed);
    // When the next packet falls due (seconds after the start); nothing once all are out.
    std::optional<double> nextDue() const;
    int size() const { return static_cast<int>(m_packets.size()); }
    int sent() const { return static_cast<int>(m_next); }
    bool finished() const { return m_next >= m_packets.size(); }

private:
    struct Packet {
        double due = 0;
        QByteArray bytes;
    };
    std::vector<Packet> m_packets;
    std::size_t m_next = 0;
};

} // namespace corvane::sim
