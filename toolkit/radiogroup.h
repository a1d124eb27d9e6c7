#pragma once

#include "toolkit/groupbox.h"

#include <QStringList>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace toolkit {

// A captioned group of radio buttons in one column, spread evenly over the space below the
// caption.
//
// Differences from a QGroupBox of QRadioButtons: the frame as GroupBox draws it; clicked() is
// emitted only when the user selects an item other than the selected one (choosing the selected
// item emits nothing); setItemIndex() emits nothing. The selected button is the group's tab stop
// (the first one while none is selected), also after focus has rested on another button. Up and
// Left select the previous item, Down and Right the next, in item order (not by place on the
// screen), wrapping at the ends; each such change emits clicked() once.
class RadioGroup : public GroupBox {
    Q_OBJECT

public:
    explicit RadioGroup(const QString& caption, QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    int count() const;
    QRadioButton* button(int index) const;

    // The selected item, -1 for none.
    int itemIndex() const;
    // An index below 0 selects none; one beyond the last item selects the last.
    void setItemIndex(int index);

signals:
    void clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    static int arrowStep(int key);
    void moveTo(int index);
    void layoutButtons();
    void updateTabStop();
    void userClicked();

    QButtonGroup* m_group;
    std::vector<QRadioButton*> m_buttons;
    int m_index = -1;
};

} // namespace toolkit
