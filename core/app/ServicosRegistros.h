#pragma once
#include <QString>
#include <functional>
#include <optional>

// What the program's core calls in contacts, events, access control and the
// time clock. Filled by that subsystem; an empty entry is a feature that is
// not there (start-up step left out, command disabled).
struct TServicosRegistros {
    // Start-up and shutdown.
    std::function<void()> IniciaPonto;
    std::function<void()> IniciaEventos;
    // The events table's part of IniciaEventos, alone (a database opened
    // after the start went on without it).
    std::function<void()> AtualizaTabelaEventos;
    std::function<void()> IniciaAcionamentos;
    std::function<void()> IniciaContatos;
    std::function<void()> VerificaCampoAssunto;
    std::function<void()> IniciaRecados;
    std::function<void()> LiberaContatos;
    std::function<void()> LiberaTurnos;

    // Contacts.
    // Code -2 only shows the editor, -1 starts a new contact for the caller.
    std::function<void(int Codigo, bool Atendimentos)> MostraContato;
    // The editor is open on changes not saved or on a new contact not saved.
    std::function<bool()> ContatoEmEdicao;
    // Contact named by an access event's text, none when there is none.
    std::function<std::optional<int>(const QString& Texto)> LocalizaContatoAcesso;
    // Reloads one contact after another station changed it.
    std::function<void(int Codigo)> AtualizaContato;

    // Windows.
    std::function<void()> MostraAgenda;

    // IoT feeds (communication settings).
    std::function<void()> BuscaInformacoesIoT;
    // The IoT settings changed: the periodic poll runs at their interval, or
    // stops when they turned it off.
    std::function<void()> AplicaIoT;
    std::function<void(const QString& Arquivo)> ImportaPontos;
    // The settings of the lock feed and the service were stored anew.
    std::function<void()> RecarregaConfIoT;
};
