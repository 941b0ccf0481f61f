#pragma once

#include <string>

#include <QDialog>
#include <QMessageBox>
#include <QPointer>

#include "ui_MetaDataEditDialog.h"

// Edits the user-editable clip metadata of one service shot: it reads the
// values through the controller, checks the input against fixed rules,
// converts decimal-degree coordinates to the hemisphere form the rules
// require, asks for confirmation and writes the values through the controller.
// Its errors are boxes over the dialog that hold nothing and outlive it; the
// question is modal.
class MetaDataEditDialog : public QDialog
{
    Q_OBJECT

public:
    // Builds the form and loads the shot's metadata; run it with exec(). A
    // failed load leaves only Cancel, and its box opens once the dialog runs.
    MetaDataEditDialog(int shotNumber, QWidget* pParent);
    ~MetaDataEditDialog() override;

    // Fills the fields; false, with the fields untouched, when the read fails.
    bool LoadMetadata();
    // true when the input may be saved; otherwise the message to show, which
    // names every field that failed. The coordinates field shows the converted
    // coordinates afterwards.
    bool Validation(QString& message);
    // A decimal-degree value ("-33.9", "+35.1234567") becomes the hemisphere
    // form with exactly five decimals (S33.90000, N35.12345); anything else stays.
    static void ConvertDegrees(std::string& value, bool latitude);
    // Writes the fields; true only when the write succeeded.
    bool UpdateMetadata();

private:
    void InitWidgets();
    void OnOkClicked();

    Ui::MetaDataEditDialog ui;
    int m_shotNumber;
    // The box of the last OK's refused input or failed write, while it stands.
    QPointer<QMessageBox> m_pOkNotice;
};
