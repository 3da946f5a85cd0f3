/*
 * A combo box whose items each carry a layout as a number, so an item is found by its value and
 * not by its place in the list. A choice goes through choose into the stored map, and showStored
 * reads it back into the box. The same reading runs when the preferences report a change made
 * elsewhere.
 */
#include "Posts/NewPostLayoutPicker.h"

#include "Model/Preferences.h"
#include "Posts/NewPostPath.h"

using namespace Qt::StringLiterals;

namespace quorlen {

NewPostLayoutPicker::NewPostLayoutPicker(const HugoSite& site, Preferences& preferences,
                                         QWidget* parent)
    : QComboBox(parent), m_site(site), m_preferences(preferences)
{
    setObjectName(u"newPostLayoutPicker"_s);
    setAccessibleName(u"New posts"_s);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    addItem(u"Match each section"_s, QVariant::fromValue(int(HugoNewPost::Layout::matchSection)));
    addItem(u"Folders"_s, QVariant::fromValue(int(HugoNewPost::Layout::folders)));
    addItem(u"Single files"_s, QVariant::fromValue(int(HugoNewPost::Layout::singleFiles)));
    showStored();
    // activated comes only from the user, so the setCurrentIndex in showStored can't store a
    // choice by itself.
    connect(this, &QComboBox::activated, this,
            [this](int index) { choose(HugoNewPost::Layout(itemData(index).toInt())); });
    connect(&m_preferences, &Preferences::newPostLayoutsChanged, this,
            &NewPostLayoutPicker::showStored);
}

HugoNewPost::Layout NewPostLayoutPicker::layout() const
{
    return NewPostPath::layout(m_site, m_preferences.newPostLayouts());
}

void NewPostLayoutPicker::choose(HugoNewPost::Layout layout)
{
    Preferences::RootPathStrings layouts = m_preferences.newPostLayouts();
    const Preferences::RootPathStrings before = layouts;
    if (layout == HugoNewPost::Layout::matchSection)
        layouts.remove(m_site.ref);
    else
        layouts.insert(m_site.ref, toRaw(layout));
    // An equal map is not written: picking matchSection for a site with no entry removes nothing
    // and stops here.
    if (layouts != before) m_preferences.setNewPostLayouts(layouts);
    showStored();
}

void NewPostLayoutPicker::showStored()
{
    const int index = findData(QVariant::fromValue(int(layout())));
    if (index >= 0 && index != currentIndex()) setCurrentIndex(index);
}

}  // namespace quorlen
