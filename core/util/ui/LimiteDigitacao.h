#pragma once
#include <QPointer>
#include <QString>
#include <QValidator>

class QLineEdit;

// A field whose typing has a limit while what it shows may be longer: a
// description kept wider than the field takes, a number written by the PBX,
// a file, another station or the web. Qt's own maximum length cuts a text
// put into the field, so an edit (even one that only deletes a character)
// would store the cut text.
//
// Here a text put into the field by the program shows whole; the user's
// typing and pasting stop once the text would grow beyond the limit (a
// longer paste goes in as far as it fits); a long text can be shortened, or
// have characters replaced, but never made longer.
//
// The validator the field has when this is called (none, or the one set
// since the last call) goes on checking what is typed; a validator set on the
// field takes the limit's place until this is called again.
void LimitaDigitacao(QLineEdit* Campo, int Maximo);
// The typing limit of Campo (its maximum length when no limit was set here).
int LimiteDigitacao(const QLineEdit* Campo);

class TLimiteDigitacao : public QValidator {
    Q_OBJECT
public:
    TLimiteDigitacao(QLineEdit* Campo, int Maximo);

    State validate(QString& Texto, int& Posicao) const override;
    void fixup(QString& Texto) const override;

    int Maximo() const { return maximo_; }
    void DefineMaximo(int Maximo) { maximo_ = Maximo; }
    void DefineValidador(QValidator* Validador) { validador_ = Validador; }

private:
    QLineEdit* campo_;
    int maximo_;
    QPointer<QValidator> validador_;
    // The text before the change being validated.
    QString anterior_;
};
