#pragma once
#include <QFont>
#include <QWidget>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The options window's "KIV" page: this station's nickname, the pop-up, the
// refresh time of the stations and the message font.
class TPaginaKiv : public QWidget {
    Q_OBJECT
public:
    explicit TPaginaKiv(QWidget* parent = nullptr);

    QLineEdit* eApelido;
    QCheckBox *ckbPopupTela, *ckbSonsKiv;
    QSpinBox* speAtualizacao;
    QPushButton* bbtnFonte;

    void Carrega();
    // The reason the typed values are refused; empty: accepted.
    QString Valida() const;
    // Into the settings; this station's nickname and font are taken at once.
    void Salva();

private:
    // Chosen in the font dialog since the page was loaded.
    std::optional<QFont> fonteEscolhida_;
    // As shown at the load: a value the controls cannot show (a time out of
    // the spin box's range, a nickname longer than the edit takes) is written
    // back only when the user changed it.
    QString apelidoMostrado_;
    int atualizacaoMostrada_ = 0;
};

void RegistraPaginaKiv();
