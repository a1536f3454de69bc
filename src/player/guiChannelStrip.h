// The channel strip frmChannels: the 16 channels of the playing song side
// by side, each with the instrument it plays now (its General MIDI name;
// channel 10 is the drums), a Mute and a Solo button. A muted channel is
// silent; while any channel is soloed only the soloed ones sound. The
// choice acts at once on the playing song and lasts for the song, like key
// and tempo (the player clears it on a new song unless key and tempo are
// locked).
//
// The strip shows the device's state (player/playerDevice.h), so a channel
// muted elsewhere ("Mute melody" in the karaoke window) shows here too; a
// timer refreshes it while it is shown. Channels without notes in the song
// are greyed.
//
// Controls (objectName): chkMute1..chkMute16, chkSolo1..chkSolo16,
// lblInstrument1..lblInstrument16, cmdChannelsClear ("Clear"), Timer1.
#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class QTimer;

class ChannelStrip : public QWidget {
    Q_OBJECT
public:
    explicit ChannelStrip(QWidget* parent = nullptr);

    // Reads the device again: instruments, mutes and solos.
    void refresh();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void choiceChanged();

    std::array<QLabel*, 16> m_instrument{};
    std::array<QPushButton*, 16> m_mute{};
    std::array<QPushButton*, 16> m_solo{};
    QPushButton* m_clear = nullptr;
    QTimer* m_timer = nullptr;
    bool m_showing = false;   // the device's state is being shown in the buttons
};
