#pragma once
#include "programming/commands/FilaProgramacoes.h"

// The builders' queue over the program's two change lists and its one queue
// routine (which skips while the editor fills its pages and checks the
// user's right).
class TFilaListas : public TFilaProgramacoes {
public:
    bool ArmazenaProgramacao(quint8 Codigo, const QByteArray& Pacote, const QString& Descricao, bool Web) override;
    int QuantidadeDesktop() const override;
    void LimpaDesktop() override;
    // Only packets built under the code go: an extension command shown with
    // the same number stays.
    void RemoveCodigoDesktop(quint8 Codigo) override;
};
