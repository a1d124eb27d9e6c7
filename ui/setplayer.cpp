/*
 * A single-shot timer drives playing: each timeout runs one step, which arms the timer again for
 * the new picture's delay, or leaves it idle once next() returns false.
 */
#include "ui/setplayer.h"

#include <QTimer>
#include <utility>

int SetPlayer::playedDelay(std::optional<int> delay) {
    // A delay of 10 plays as 100, 11 as 11.
    return delay && *delay > FastestDelay ? *delay : DefaultDelay;
}

SetPlayer::SetPlayer(Steps steps, QObject* parent)
    : QObject(parent), m_steps(std::move(steps)), m_timer(new QTimer(this)) {
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { step(); });
}

void SetPlayer::start() {
    m_timer->start(playedDelay(m_steps.delay()));
}

void SetPlayer::stop() {
    m_timer->stop();
}

bool SetPlayer::isPlaying() const {
    return m_timer->isActive();
}

void SetPlayer::step() {
    if (m_steps.held()) {
        m_timer->start(DefaultDelay);
        return;
    }
    if (m_steps.next())
        start();
}
