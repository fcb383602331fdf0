/*
 * Supplies the default behaviour of toolbar items and the public entry points around the protected
 * events. Draw forwards to Paint, ItemAction guards Action, and Icon falls back on picon when
 * PreviewIcon answers null. Subclasses share pWidth, pHeight and pEnabled with these methods.
 */
#include "DWToolBarItem.h"
#include "DWToolbar.h"

#include <QPainter>

DWToolBarItem::DWToolBarItem() : picon(16, 16, QImage::Format_ARGB32) {
    // A new QImage has uninitialised pixels, so it must be cleared.
    picon.fill(Qt::transparent);
}

DWToolBarItem::DWToolBarItem(NoDefaultIcon) {}

DWToolBarItem::~DWToolBarItem() = default;

QString DWToolBarItem::Caption() const {
    return pCaption;
}

void DWToolBarItem::SetCaption(const QString& value) {
    pCaption = value;
}

void DWToolBarItem::Draw(QPainter& g, int x, int y, bool pressed, int mode, bool reordering) {
    Paint(g, x, y, pressed, mode, reordering);
}

bool DWToolBarItem::HasMenu() const {
    return false;
}

int DWToolBarItem::Height() const {
    return pHeight;
}

void DWToolBarItem::SetHeight(int value) {
    pHeight = value;
}

bool DWToolBarItem::ItemAction() {
    // A disabled item gives the same false as an unhandled click, without Action running.
    return pEnabled ? Action() : false;
}

void DWToolBarItem::LooseFocus() {}

void DWToolBarItem::MenuAction(const QString&) {}

int DWToolBarItem::Width(int) {
    return pWidth;
}

void DWToolBarItem::SetWidth(int value) {
    pWidth = value;
}

QImage DWToolBarItem::Icon(bool small) {
    const QImage p = PreviewIcon(small);
    return p.isNull() ? picon : p;
}

QImage DWToolBarItem::DragImage() {
    if (!m_parent)
        return QImage();
    const int m = m_parent->Mode();
    // Width is called before Draw because overrides may store the measurements that painting uses.
    const int w = Width(m), h = Height();
    if (w <= 0 || h <= 0)
        return QImage();
    QImage pic(w, h, QImage::Format_ARGB32);
    pic.fill(Qt::transparent);
    QPainter g(&pic);
    // Reordering is passed as true so that spaces, otherwise invisible, draw their outline.
    Draw(g, 0, 0, true, m, true);
    return pic;
}

void DWToolBarItem::SetEnabled(bool value) {
    if (value == pEnabled)
        return;
    pEnabled = value;
    if (m_parent)
        m_parent->Update();
}

QImage DWToolBarItem::PreviewIcon(bool) {
    return QImage();
}

bool DWToolBarItem::Action() {
    return false;
}

void DWToolBarItem::Paint(QPainter&, int, int, bool, int, bool) {}
