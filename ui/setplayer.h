#pragma once

#include <QObject>
#include <functional>
#include <optional>

class QTimer;

// Plays a set: shows its pictures one after the other, each for its delay, until stopped. It
// sees the set only through the functions it is given, so the set's own rules (a stroke holds its
// picture, the last picture is followed by the first) stay with the set.
class SetPlayer : public QObject {
public:
    // The delay of a frame that has none, when the set is played.
    static constexpr int DefaultDelay = 100;
    // The longest delay browsers play as DefaultDelay instead (a GIF's 0 or 10 ms): the file
    // keeps its own delay, playing shows it as GIFs are seen.
    static constexpr int FastestDelay = 10;
    // How long a frame of this delay is shown when the set is played, in milliseconds.
    static int playedDelay(std::optional<int> delay);

    struct Steps {
        // The delay of the picture shown.
        std::function<std::optional<int>()> delay;
        // Shows the next picture; false when there is none to show, which stops playing.
        std::function<bool()> next;
        // Whether the picture shown is held (under a stroke): then it stays, and playing looks
        // again DefaultDelay later.
        std::function<bool()> held;
    };

    SetPlayer(Steps steps, QObject* parent);

    // Starts at the picture shown, which stays for its delay.
    void start();
    void stop();
    bool isPlaying() const;

private:
    void step();

    Steps m_steps;
    QTimer* m_timer;
};
