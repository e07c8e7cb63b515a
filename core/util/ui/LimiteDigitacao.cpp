#include "LimiteDigitacao.h"

#include <QLineEdit>

#include <algorithm>

namespace {

// Qt's default maximum length: no cut of any text a field is given.
constexpr int SemCorte = 32767;

TLimiteDigitacao* limiteDoCampo(const QLineEdit* Campo)
{
    return Campo->findChild<TLimiteDigitacao*>(QString(), Qt::FindDirectChildrenOnly);
}

}

TLimiteDigitacao::TLimiteDigitacao(QLineEdit* Campo, int Maximo)
    : QValidator(Campo), campo_(Campo), maximo_(Maximo), anterior_(Campo->text())
{
    connect(Campo, &QLineEdit::textChanged, this, [this](const QString& Texto) { anterior_ = Texto; });
}

QValidator::State TLimiteDigitacao::validate(QString& Texto, int& Posicao) const
{
    // Only typing is held to the limit. The program's own setText clears the
    // undo history, and undoing brings back texts the field held, leaving a
    // step to redo; a user's edit always leaves a step to undo and none to redo.
    if (campo_->isUndoAvailable() && !campo_->isRedoAvailable()) {
        const qsizetype cabe = std::max<qsizetype>(maximo_, anterior_.size());
        if (Texto.size() > cabe) {
            // What was typed or pasted ends at the cursor: it goes in as far
            // as it fits.
            const qsizetype excesso = Texto.size() - cabe;
            if (excesso > Posicao)
                return Invalid;
            Texto.remove(Posicao - excesso, excesso);
            Posicao -= int(excesso);
            if (Texto == anterior_)
                return Invalid;
        }
    }
    return validador_ ? validador_->validate(Texto, Posicao) : Acceptable;
}

void TLimiteDigitacao::fixup(QString& Texto) const
{
    if (validador_)
        validador_->fixup(Texto);
}

void LimitaDigitacao(QLineEdit* Campo, int Maximo)
{
    TLimiteDigitacao* limite = limiteDoCampo(Campo);
    if (!limite)
        limite = new TLimiteDigitacao(Campo, Maximo);
    limite->DefineMaximo(Maximo);
    if (const QValidator* proprio = Campo->validator(); proprio != limite) {
        limite->DefineValidador(const_cast<QValidator*>(proprio));
        Campo->setValidator(limite);
    }
    // Setting the length puts the text in again, which moves the cursor and
    // empties the undo history: only once.
    if (Campo->maxLength() != SemCorte)
        Campo->setMaxLength(SemCorte);
}

int LimiteDigitacao(const QLineEdit* Campo)
{
    const TLimiteDigitacao* limite = limiteDoCampo(Campo);
    return limite ? limite->Maximo() : Campo->maxLength();
}
