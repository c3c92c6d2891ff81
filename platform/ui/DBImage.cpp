/*
 * Shows the bytes of a blob field as a picture and writes pictures back to it. The field link's
 * dataChanged calls reload, which decodes the bytes into m_image. render turns that image into the
 * label's pixmap, scaled to fit when stretching is on, and runs again on each resize. setBytes
 * refuses non-empty bytes that do not decode, so the field never gets them; empty bytes write
 * null.
 */
#include "ui/DBImage.h"

#include "db/DataSet.h"

#include "os/OutsideFile.h"
#include <QFile>
#include <QPixmap>

DBImage::DBImage(QWidget *parent) : QLabel(parent), m_link(new FieldDataLink(this))
{
    setAlignment(Qt::AlignCenter);
    setMinimumSize(16, 16);
    connect(m_link, &FieldDataLink::dataChanged, this, &DBImage::reload);
}

void DBImage::setDataSource(DataSet *ds, const QString &fieldName) { m_link->setDataSource(ds, fieldName); }
DataSet *DBImage::dataSet() const { return m_link->dataSet(); }
QString DBImage::dataField() const { return m_link->fieldName(); }

void DBImage::setReadOnly(bool on)
{
    m_readOnly = on;
    m_link->setReadOnly(on);
}

void DBImage::setStretch(bool on)
{
    m_stretch = on;
    render();
}

QByteArray DBImage::bytes() const
{
    const QVariant v = m_link->value();
    return v.isNull() || !v.isValid() ? QByteArray() : v.toByteArray();
}

void DBImage::reload()
{
    const QByteArray b = bytes();
    m_image = b.isEmpty() ? QImage() : QImage::fromData(b);
    render();
}

void DBImage::render()
{
    if (m_image.isNull()) {
        setPixmap(QPixmap());
        return;
    }
    QPixmap p = QPixmap::fromImage(m_image);
    // A label of zero width or height shows the image at its own size rather than scaling it to
    // nothing.
    if (m_stretch && width() > 0 && height() > 0)
        p = p.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setPixmap(p);
}

void DBImage::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (m_stretch) render();
}

bool DBImage::setBytes(const QByteArray &b)
{
    if (!b.isEmpty() && QImage::fromData(b).isNull()) return false;
    if (!m_link->write(b.isEmpty() ? QVariant() : QVariant(b))) return false;
    reload();
    emit valueChanged();
    return true;
}

bool DBImage::loadFromFile(const QString &path)
{
    // a picture the user picked: a regular file of a sane size only
    const std::optional<QByteArray> b = readOutsideFile(path, MaxImageBytes);
    // An empty file is refused here: passed on to setBytes, empty bytes would clear the field.
    return b && !b->isEmpty() && setBytes(*b);
}

bool DBImage::clearImage()
{
    return setBytes(QByteArray());
}
