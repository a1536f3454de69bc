// A colour swatch: a small framed label whose background shows a colour
// setting, clicked to choose another colour.
//
// The swatch holds the colour as the program stores it, a 32-bit value
// &H00BBGGRR or a system colour &H800000nn (kept as it is, so a system
// colour written to the settings file comes back as the same system colour).
// The value is also the Q_PROPERTY "colorValue", so code that only knows a
// swatch's objectName can read and set it through QObject::property().
#pragma once

#include <QLabel>
#include <cstdint>

class ColorSwatch : public QLabel {
    Q_OBJECT
    Q_PROPERTY(qint32 colorValue READ colorValue WRITE setColorValue NOTIFY colorValueChanged)
public:
    explicit ColorSwatch(QWidget* parent = nullptr);

    // The stored value, as the settings file writes it (signed 32 bit).
    qint32 colorValue() const { return m_value; }
    void setColorValue(qint32 value);
    // The colour shown (a system colour resolved through the palette).
    QColor color() const;
    void setColor(const QColor& color);

signals:
    void clicked();
    void colorValueChanged(qint32 value);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void paintValue();
    static QColor washedOut(const QColor& c);
    qint32 m_value = 0;
};
