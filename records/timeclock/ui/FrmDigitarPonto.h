#pragma once
#include "records/timeclock/Ponto.h"

#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;

// "Digitar valor do ponto": types or corrects the punches of one day, or a
// new day of a user; totals, credit, debit and flags follow the times.
class TfrmDigitarPonto : public QDialog {
    Q_OBJECT
public:
    // Ponto: the stored row, or a new one (CODIGO 0) of its user and shift.
    explicit TfrmDigitarPonto(const TPonto& Ponto, QWidget* parent = nullptr);

    QLineEdit* eData;
    std::array<QLineEdit*, NumSlotsPonto> eSlots{};   // eEnt1, eSai1, eEnt2, eSai2, eExtra1, eExtra2
    QLineEdit *eTotal, *eCredito, *eDebito, *eAtrasado, *eAdiantado;
    QPushButton *btnSalvar, *btnCancelar, *btnSair, *btnPreencher;

    // Reads the edits and recomputes the day; false, with the reason shown
    // once, when a text is no time or date (the text stays, the focus goes to it).
    bool Recalcula();
    bool Salva();
    void Cancela();
    void Preenche();
    const TPonto& Ponto() const { return atual_; }
    bool Editando() const { return editando_; }

private:
    void mostra();
    void habilita();
    // Leaving an edit checks that edit alone, once the event that moved the
    // focus is done: a button it pressed acts first, and says what it refuses.
    void saiDe(QLineEdit* Campo);
    // Empty when the edit holds a valid date or time (or nothing).
    QString confere(const QLineEdit* Campo) const;
    // The day with the typed values; the first wrong edit (nullptr when none) and why.
    QLineEdit* le(TPonto& Ponto, QString& Erro) const;
    void aplica(const TPonto& Ponto);
    void recusa(QLineEdit* Campo, const QString& Erro);
    TPonto gravado_;
    TPonto atual_;
    bool novo_ = false;
    bool editando_ = false;
    // The last refusal, until its edit's text changes: leaving the edit again
    // does not repeat it.
    const QLineEdit* recusado_ = nullptr;
    bool fechada_ = false;
};

// Right 1, action 1: the day editor on the row Codigo.
void MostraDigitarPonto(qint32 Codigo);
// Right 1, action 1: the day editor on a new row of today for that user and shift.
void MostraCriarPonto(qint32 Usuario, int Turno);

// A time as typed in the time-clock windows ("8:05", "08:05:30"): empty text
// is no time; invalid text answers false.
bool LeHoraDigitada(const QString& Texto, QTime& Hora);
