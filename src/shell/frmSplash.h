// The splash window shown while the program starts: product name, version,
// credit lines and the start-up progress text lblInfo.
//
// It centres itself on the screen when created and over the main window
// when activated. A click on it (or on one of its labels), the loss of
// activation after start-up, or Timer2 (12 s) asks for its end
// (endRequested); Timer1 cycles the colour of the credit line lblTest5
// every 500 ms.
#pragma once

#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>

class FrmSplash : public QWidget {
    Q_OBJECT
public:
    // `mainWindow`: the window it centres itself over when activated.
    explicit FrmSplash(const QWidget* mainWindow = nullptr);

    QLabel* lblProductName = nullptr;
    QLabel* lblVersion = nullptr;        // "Version 2.0"
    QLabel* lbl = nullptr;               // the product's description
    std::array<QLabel*, 5> credits{};    // lblTest1 .. lblTest5
    QLabel* lblInfo = nullptr;           // start-up progress text
    QTimer* Timer1 = nullptr;            // 500 ms: colour of lblTest5
    QTimer* Timer2 = nullptr;            // 12000 ms: endSplash

    // Shows a progress text at once (the event queue is not serviced
    // during start-up).
    void infoShow(const QString& text);
    // The colour value (&H00BBGGRR) lblTest5 currently has.
    uint32_t creditColor() const { return m_creditColor; }
    void Timer1_Timer();

signals:
    // A click, the loss of activation or Timer2: the splash should end.
    void endRequested();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void centreOn(const QRect& area);
    uint32_t m_creditColor = 0x00FF00;
    const QWidget* m_main;
};
