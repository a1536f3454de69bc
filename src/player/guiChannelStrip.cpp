/*
 * Builds a 16-column grid: the channel number, an instrument label, and Mute and Solo toggles for
 * each channel. The grid is kept in step with the device in both directions. A toggle sends all 32
 * button states to the device as one ChannelMutes through choiceChanged. refresh reads mutes,
 * solos, programs and the channels with notes back from the device, with m_showing set, so its own
 * setChecked calls do not loop back into choiceChanged. A timer runs refresh only while the widget
 * is shown.
 */
#include "player/guiChannelStrip.h"

#include "miditext/nameTables.h"
#include "player/playerDevice.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kRefreshMs = 300;
// Zero-based: the channel shown as number 10.
constexpr int kDrumChannel = 9;

QPushButton* toggle(QWidget* parent, const QString& text, const QString& name, const QString& tip)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setCheckable(true);
    b->setToolTip(tip);
    // Two "M" widths plus 12 px keeps every one-letter toggle narrow and the same width.
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 12);
    return b;
}

} // namespace

ChannelStrip::ChannelStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmChannels"));
    setWindowTitle(tr("Channels"));
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(4);
    for (int ch = 0; ch < 16; ++ch) {
        const QString n = QString::number(ch + 1);
        auto* number = new QLabel(n, this);
        number->setAlignment(Qt::AlignCenter);
        grid->addWidget(number, 0, ch);

        m_instrument[size_t(ch)] = new QLabel(this);
        m_instrument[size_t(ch)]->setObjectName(QStringLiteral("lblInstrument") + n);
        m_instrument[size_t(ch)]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_instrument[size_t(ch)]->setWordWrap(true);
        // At least the width of "Trumpet", so longer names wrap inside the column instead of
        // squeezing it.
        m_instrument[size_t(ch)]->setMinimumWidth(m_instrument[size_t(ch)]->fontMetrics().horizontalAdvance(QStringLiteral("Trumpet")));
        grid->addWidget(m_instrument[size_t(ch)], 1, ch);

        m_mute[size_t(ch)] = toggle(this, tr("M"), QStringLiteral("chkMute") + n, tr("Mute channel %1").arg(n));
        m_solo[size_t(ch)] = toggle(this, tr("S"), QStringLiteral("chkSolo") + n,
                                    tr("Solo: only the soloed channels sound (channel %1)").arg(n));
        grid->addWidget(m_mute[size_t(ch)], 2, ch, Qt::AlignHCenter);
        grid->addWidget(m_solo[size_t(ch)], 3, ch, Qt::AlignHCenter);
        connect(m_mute[size_t(ch)], &QPushButton::toggled, this, &ChannelStrip::choiceChanged);
        connect(m_solo[size_t(ch)], &QPushButton::toggled, this, &ChannelStrip::choiceChanged);
    }
    m_clear = new QPushButton(tr("Clear"), this);
    m_clear->setObjectName(QStringLiteral("cmdChannelsClear"));
    m_clear->setToolTip(tr("Every channel sounds again"));
    // Clear spans the last two columns, under channels 15 and 16.
    grid->addWidget(m_clear, 4, 14, 1, 2);
    connect(m_clear, &QPushButton::clicked, this, [this] {
        // A default ChannelMutes leaves every channel audible. The buttons are cleared by reading
        // the device back, not by unchecking each one.
        player::device().setChannelMutes({});
        refresh();
    });

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kRefreshMs);
    connect(m_timer, &QTimer::timeout, this, &ChannelStrip::refresh);
    // The first state is read at once, before the timer first runs on show.
    refresh();
}

void ChannelStrip::choiceChanged()
{
    // Toggles caused by refresh's setChecked carry the device's own state and must not be sent
    // back.
    if (m_showing)
        return;
    player::ChannelMutes mutes;
    for (int ch = 0; ch < 16; ++ch) {
        mutes.setMuted(ch, m_mute[size_t(ch)]->isChecked());
        mutes.setSoloed(ch, m_solo[size_t(ch)]->isChecked());
    }
    player::device().setChannelMutes(mutes);
    refresh();
}

void ChannelStrip::refresh()
{
    const player::SequencerDevice& dev = player::device();
    const player::ChannelMutes& mutes = dev.channelMutes();
    // Bit ch is set when channel ch has notes; e.g. 0x0201 means the channels shown as 1 and 10.
    const uint16_t withNotes = dev.channelsWithNotes();
    m_showing = true;
    for (int ch = 0; ch < 16; ++ch) {
        m_mute[size_t(ch)]->setChecked(mutes.muted(ch));
        m_solo[size_t(ch)]->setChecked(mutes.soloed(ch));
        QString name;
        // The drum channel is always named "Drums". Another channel without current state from the
        // device gets an empty name.
        if (ch == kDrumChannel) {
            name = tr("Drums");
        } else if (const std::optional<player::ChannelNow> now = dev.channelNow(ch)) {
            name = QString::fromStdString(miditext::programName(uint8_t(now->program)));
        }
        // A closed device shows every channel as unused.
        const bool used = dev.isOpen() && (withNotes >> ch) & 1;
        QLabel* label = m_instrument[size_t(ch)];
        label->setText(used ? name : QStringLiteral("-"));
        label->setToolTip(used ? name : tr("No notes on this channel"));
        label->setEnabled(used);
        // A channel that cannot be heard says so in its label's look.
        label->setStyleSheet(used && !mutes.audible(ch) ? QStringLiteral("color: gray; text-decoration: line-through")
                                                        : QString());
    }
    m_showing = false;
}

void ChannelStrip::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The timer was stopped while hidden, so the state is read again before the first tick.
    refresh();
    m_timer->start();
}

void ChannelStrip::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    m_timer->stop();
}
