#include "widgets/guiColorSwatch.h"

#include "widgets/guiTwips.h"

#include <QEvent>
#include <QMouseEvent>

ColorSwatch::ColorSwatch(QWidget* parent)
    : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(24, 16);
    paintValue();
}

void ColorSwatch::setColorValue(qint32 value)
{
    const bool changed = value != m_value;
    m_value = value;
    paintValue();
    if (changed)
        emit colorValueChanged(value);
}

QColor ColorSwatch::color() const
{
    return colorFromValue(uint32_t(m_value));
}

void ColorSwatch::setColor(const QColor& color)
{
    setColorValue(qint32(colorToValue(color)));
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && isEnabled() && rect().contains(e->position().toPoint()))
        emit clicked();
}

void ColorSwatch::changeEvent(QEvent* e)
{
    QLabel::changeEvent(e);
    // A system colour follows the palette; a disabled swatch shows its
    // colour washed out (the setting is kept, only not in use).
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::EnabledChange)
        paintValue();
}

QColor ColorSwatch::washedOut(const QColor& c)
{
    // A third of the colour over the disabled window background: still
    // recognisable, plainly not in use.
    const QColor bg = QPalette().color(QPalette::Disabled, QPalette::Button);
    return QColor((c.red() + 2 * bg.red()) / 3, (c.green() + 2 * bg.green()) / 3, (c.blue() + 2 * bg.blue()) / 3);
}

void ColorSwatch::paintValue()
{
    QPalette pal = palette();
    const QColor c = color();
    const QColor off = washedOut(c);
    if (pal.color(QPalette::Active, QPalette::Window) == c && pal.color(QPalette::Disabled, QPalette::Window) == off)
        return; // nothing to do (also ends the PaletteChange echo)
    for (auto group : {QPalette::Active, QPalette::Inactive})
        pal.setColor(group, QPalette::Window, c);
    pal.setColor(QPalette::Disabled, QPalette::Window, off);
    setPalette(pal);
}
