#pragma once
#include <QString>
#include <functional>

// The main window's file commands on the programming in use: new, open,
// save, save as, and the unsaved-changes question before New and Open. A
// command goes on after a save only when the save worked; a failed or
// cancelled save keeps the changes.
class TComandosArquivo {
public:
    // The windows' file dialogs: true with the chosen file.
    std::function<bool(QString& Arquivo)> EscolheArquivoAbrir;
    std::function<bool(QString& Arquivo)> EscolheArquivoSalvar;

    static const QString PerguntaAlteracoes;
    static const QString PerguntaArquivoPadrao;
    static const QString ArquivoNovoPadrao;   // "pabx.pax"

    // The programming subsystem is there to open and save files.
    static bool Disponivel();

    // True when the command may go on: no changes, "No", or a save that worked.
    bool VerificaAlteracoes();
    bool Novo();
    bool Abrir();
    // True when the file (and its network copy) was written.
    bool Salvar();
    // True when the local file was written; the default-file question comes
    // whatever the result.
    bool SalvarComo();

    // ".pax" appended unless the name already holds it ("a.pax.bak" stays).
    static QString NomeComExtensao(const QString& Nome);
};
