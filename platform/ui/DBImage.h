#pragma once
// Data-aware picture: shows the image kept in a blob field (any format Qt
// reads: BMP, JPEG, PNG...), fitted to the control unless stretching is off.
// loadFromFile() and clearImage() write the field (putting the DataSet in edit).
// Binding: ui/DataControl.h.
#include "os/OutsideFile.h"
#include "ui/DataControl.h"

#include <QLabel>

class DBImage : public QLabel, public DataControl {
    Q_OBJECT
public:
    explicit DBImage(QWidget *parent = nullptr);

    void setDataSource(DataSet *dataSet, const QString &fieldName);
    DataSet *dataSet() const override;
    QString dataField() const override;
    DataControlKind controlKind() const override { return DataControlKind::Image; }

    bool stretch() const { return m_stretch; }
    void setStretch(bool on);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on);

    // The picture's bytes as kept in the field.
    QByteArray bytes() const;
    // The picture shown (null when the field is empty or not a picture).
    QImage image() const { return m_image; }
    // Puts the file's bytes in the field; false when the file cannot be read,
    // is not a picture, or the field cannot be written.  Only a regular file
    // of at most MaxImageBytes is read.
    bool loadFromFile(const QString &path);
    static constexpr qint64 MaxImageBytes = MaxPictureFileBytes;
    bool setBytes(const QByteArray &bytes);
    bool clearImage();
    void reload();

signals:
    void valueChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();

    FieldDataLink *m_link;
    QImage m_image;
    bool m_stretch = true;
    bool m_readOnly = false;
};
