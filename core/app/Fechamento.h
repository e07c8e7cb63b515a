#pragma once
#include <QString>
#include <functional>

class TComandosArquivo;

// The questions of closing the main window: the confirmation, the right to
// close the program and the unsaved programming.
class TFechamento {
public:
    enum class Alteracoes { Nenhuma, Perguntar, SalvarSemPerguntar };

    static const QString PerguntaSair;
    static const QString PerguntaSalvar;

    explicit TFechamento(TComandosArquivo& Arquivo) : arquivo_(Arquivo) {}

    // The right 13 with action 1 by default.
    std::function<bool()> Permitido;

    // What the unsaved programming asks for at the close.
    static Alteracoes DecideAlteracoes(bool Alterado, int AutoSalvar, bool ArquivoNovo, const QString& UltimoArquivo);

    // True when the program may close. A save that fails or is cancelled
    // keeps the program open.
    bool PodeFechar();

private:
    TComandosArquivo& arquivo_;
};
