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
    // The close refused because nobody is logged on while users who log on exist.
    static const QString MsgNinguemConectado;

    explicit TFechamento(TComandosArquivo& Arquivo) : arquivo_(Arquivo) {}

    // The right 13 with action 1 by default (see PodeSair).
    std::function<bool()> Permitido;

    // Whether the user at the desktop may close the program: only an
    // administrator may; while no administrator exists, anyone logged on.
    static bool PodeSair();

    // What the unsaved programming asks for at the close.
    static Alteracoes DecideAlteracoes(bool Alterado, int AutoSalvar, bool ArquivoNovo, const QString& UltimoArquivo);

    // True when the program may close. A refusal of a logged-on user's right
    // shows nothing; with nobody logged on it says why (MsgNinguemConectado,
    // or why the users could not be read). A save that fails or is cancelled
    // keeps the program open.
    bool PodeFechar();

    // Why nobody logged on may not close the program; empty when nothing
    // needs saying (somebody is logged on, or nobody needs to be).
    static QString MotivoRecusa();

private:
    TComandosArquivo& arquivo_;
};
