#include "OptionsGrid.h"

#include "model/AbstractTimePeriodModel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

void OptionsGrid::buildPage(QWidget* page, QGroupBox* first, QGroupBox* second) {
    page->setAutoFillBackground(false);
    page->setContentsMargins(4, 0, 4, 4);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(first);
    layout->addWidget(second);
    // Both groups keep their preferred height; any room left stays below them.
    layout->addStretch(1);
}

QGridLayout* OptionsGrid::group(QGroupBox* box, std::initializer_list<int> rows) {
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    // 0.3, 0.25, 8 px, 0.25 and what is left (0.2).
    grid->setColumnStretch(0, 30);
    grid->setColumnStretch(1, 25);
    grid->setColumnStretch(2, 0);
    grid->setColumnMinimumWidth(2, GAP_WIDTH);
    grid->setColumnStretch(3, 25);
    grid->setColumnStretch(4, 20);
    int row = 0;
    for (int size : rows) {
        if (size != PREFERRED)
            grid->setRowMinimumHeight(row, size);
        ++row;
    }
    return grid;
}

void OptionsGrid::addLabel(QGridLayout* grid, int row, const QString& text) {
    auto* label = new QLabel(text, grid->parentWidget());
    grid->addWidget(label, row, LABEL_COLUMN, Qt::AlignLeft | Qt::AlignVCenter);
}

void OptionsGrid::add(QGridLayout* grid, QWidget* widget, int row, int firstColumn, int lastColumn) {
    grid->addWidget(widget, row, firstColumn, 1, lastColumn - firstColumn + 1);
}

QLineEdit* OptionsGrid::displayField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    field->setEnabled(false);
    return field;
}

QComboBox* OptionsGrid::periodList(AbstractTimePeriodModel* model, QWidget* parent) {
    auto* list = new QComboBox(parent);
    model->setParent(list);
    list->setModel(model);
    // setModel selects the first row; no entry is the right answer for an unlisted value.
    list->setCurrentIndex(model->selectedIndex());
    QObject::connect(list, &QComboBox::currentIndexChanged, model, [model](int index) {
        if (index >= 0 && index < model->getSize())
            model->setSelectedItem(model->getElementAt(index));
        else
            model->setSelectedItem(std::nullopt);
    });
    return list;
}

std::optional<int> OptionsGrid::chosenSeconds(const QComboBox* list) {
    const auto* model = qobject_cast<const AbstractTimePeriodModel*>(list->model());
    if (!model || !model->getSelectedItem())
        return std::nullopt;
    return model->getSelectedItem()->getSeconds();
}
