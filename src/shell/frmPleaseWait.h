// The please-wait window that the busy handling shows during long jobs: a
// small picture without controls. Whenever it is shown, activated or
// deactivated it places itself centred over the main window, 400 twips
// below the main window's top edge.
#pragma once

#include <QWidget>

class PleaseWaitWindow : public QWidget {
    Q_OBJECT
public:
    // `over`: the window it places itself over and stays above (the main
    // window), which owns it.
    explicit PleaseWaitWindow(QWidget* over);

    // Applies the placement rule now.
    void placeOverMain();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    const QWidget* m_over;
};
