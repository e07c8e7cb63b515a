#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>

// What the program's core calls in the PBX programming: the live record and
// its ".pax" file, the editor and the send/receive windows, the PBX tools.
// Filled by the programming subsystem; an empty entry is a feature that is
// not there (start-up step left out, command disabled).
struct TServicosProgramacao {
    // The end: the two change lists emptied.
    std::function<void()> LiberaProgramacao;
    // Start-up: the live record reset to the defaults of the default model,
    // the receiving step count set and the editor's working copy taken from it.
    std::function<void()> IniciaProgramacaoPadrao;
    // The step number of the dump's end block (TVek's PassosRecebimento).
    std::function<void()> DefinePassosRecebimento;
    // A new programming: defaults of the default model, then the reset of
    // TVek's programming state.
    std::function<void()> NovaProgramacao;

    // The ".pax" file: each answers whether it worked and shows its own error.
    std::function<bool(const QString& Arquivo)> AbreLocal;
    std::function<bool(const QString& Arquivo)> SalvaLocal;
    // The network copy in the database folder.
    std::function<bool()> SalvaRede;

    // Data of an older version converted; false when it must be tried again.
    std::function<bool(const QString& VersaoAnterior)> ConverteBase;

    // Numbering of the live record.
    std::function<QString(quint16 Indice)> RamalFlexivel;
    std::function<QString(quint16 Indice)> NomeUsuarioRamal;

    // Windows and commands.
    std::function<void()> MostraTelaProgramacoes;
    // "Programações de Ramal" of the operator terminal.
    std::function<void()> MostraProgramacoesRamal;
    std::function<void()> AbreRecebimentoProgramacoes;
    // Start-up, once the user is known: a sending of the programming that did
    // not end is told, and what the PBX did not acknowledge offered again.
    std::function<void()> VerificaEnvioInterrompido;
    std::function<void()> MostraInformacoesPabx;
};
