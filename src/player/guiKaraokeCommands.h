// The main window's ways to the karaoke window: the View menu's
// "&Karaoke window" (Ctrl+K) and the button cmdKaraoke beside the player.
//
// The main window hands over the menu item and the button; the window is
// given once it exists (the commands do nothing before).
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QAction;
class QPushButton;

class KaraokeCommands : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QAction* menKaraoke = nullptr;
        QPushButton* cmdKaraoke = nullptr;
    };

    explicit KaraokeCommands(const Controls& controls, QObject* parent = nullptr);

    void setWindow(QWidget* karaoke) { m_window = karaoke; }

    // Shows the karaoke window (in front, when it is open already).
    void menKaraoke_Click();

private:
    QPointer<QWidget> m_window;
};
