#pragma once
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

// The custom field editor: the title and choice list of one field.
class TfrmEditCampos : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditCampos(QWidget* parent = nullptr);

    // Field 1-6, or 255 to choose it in the window.
    void Inicializacao(int Campo);
    // Saves when the items hold no empty line; false when refused.
    bool Ok();
    void Ordena();
    int Campo() const { return campo_; }

    QGroupBox* gbItem;
    QComboBox* cbItem;
    QLineEdit* edTitulo;
    QPlainTextEdit* mmItens;

private:
    void Carrega(int Campo);
    int campo_ = 0;
};

// Opens the editor modally (right 0, action 1).
void MostraEditorCampo(int Campo);
