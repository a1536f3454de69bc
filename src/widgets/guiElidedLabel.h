// A label that shows a text longer than its width elided in the middle
// ("(c) 2007 Car…ts reserved"), with the whole text as its tooltip. Its size
// hint is the whole text, so a layout can give it the room it needs first.
#pragma once

#include <QLabel>

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // True while the text is shown shortened.
    bool elided() const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};
