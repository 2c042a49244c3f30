#pragma once
// An icon that reports a fixed size (16 x 16 by default) whatever the size of its picture;
// the picture is painted unscaled and centred in that box (a larger one overlaps it evenly).
#include <QIcon>
#include <QPixmap>

class QPainter;

class FixedSizeIcon {
public:
    explicit FixedSizeIcon(QPixmap icon) : FixedSizeIcon(std::move(icon), 16, 16) {}
    FixedSizeIcon(QPixmap icon, int width, int height);

    int getIconWidth() const { return _width; }
    int getIconHeight() const { return _height; }
    void paintIcon(QPainter& painter, int x, int y) const;
    // The icon as Qt widgets take it: a pixmap of the reported size with the picture centred.
    QIcon toIcon() const;
    bool isNull() const { return _icon.isNull(); }

private:
    int _width;
    QPixmap _icon;
    int _height;
    int _originalWidth;
    int _originalHeight;
};
