#pragma once
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

#include "BrowseView.h"
#include "HtmlView.h"

// The window's controls found by the names its stored state knows them by, as a user reaches them.
template <class T = QWidget> T* Control(const QWidget& w, const QString& name)
{
    return w.findChild<T*>(name);
}
inline QButtonGroup* Group(const QWidget& w, const QString& name)
{
    return Control<QButtonGroup>(w, name);
}
// A radio group's option: the index of its checked item, -1 for none.
inline int ItemIndex(const QWidget& w, const QString& group)
{
    return Group(w, group)->checkedId();
}
inline QRadioButton* Item(const QWidget& w, const QString& group, int index)
{
    return qobject_cast<QRadioButton*>(Group(w, group)->button(index));
}
// Checks the item, or with -1 none, as a stored state can leave the group.
inline void SetItemIndex(const QWidget& w, const QString& group, int index)
{
    QButtonGroup* g = Group(w, group);
    if (index >= 0)
        return g->button(std::min(index, int(g->buttons().size()) - 1))->setChecked(true);
    g->setExclusive(false);
    for (QAbstractButton* b : g->buttons())
        b->setChecked(false);
    g->setExclusive(true);
}
inline QSpinBox* Forenames(const QWidget& w)
{
    return Control<QSpinBox>(w, "seForenames");
}
inline QCheckBox* Physical(const QWidget& w)
{
    return Control<QCheckBox>(w, "chkPhy");
}
inline QPushButton* Button(const QWidget& w, const QString& name)
{
    return Control<QPushButton>(w, name);
}
inline THtmlView* View(const QWidget& w)
{
    return Control<THtmlView>(w, "wb");
}
inline TBrowseView* Table(const QWidget& w)
{
    return Control<TBrowseView>(w, "tvBrowse");
}
inline QMenu* Menu(const QWidget& w, const QString& name)
{
    return Control<QMenu>(w, name);
}
inline QAction* Action(const QWidget& w, const QString& name)
{
    return Control<QAction>(w, name);
}
