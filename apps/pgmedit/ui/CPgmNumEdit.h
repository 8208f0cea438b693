#pragma once
// A number edit with a spin button that holds any text the operator types ("FFFF" for an
// undefined tax item, "7.50" for a rate, a record number out of range): the screen checks the
// text when it takes it. The spin button steps the number between its least and largest value.

#include <QAbstractSpinBox>
#include <QLineEdit>

#include <cstdint>

class CPgmNumEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    CPgmNumEdit(std::uint32_t min, std::uint32_t max, int width, int decimals, QWidget* parent = nullptr);
    // The edit box inside, for labels, focus and tests.
    QLineEdit* Edit() const { return lineEdit(); }
    QString Text() const { return lineEdit()->text(); }
    void SetText(const QString& text) { lineEdit()->setText(text); }
    void SelectAll() { lineEdit()->selectAll(); }
    void stepBy(int steps) override;

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    std::uint32_t m_min, m_max;
    int m_width;
    int m_decimals;
};

