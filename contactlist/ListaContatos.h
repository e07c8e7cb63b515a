#pragma once
#include <QStringList>
#include "contactlist/Contato.h"
#include "core/users/JanelaProgresso.h"
#include <memory>
#include <vector>

// The contact cache: every row of CONTATOS in memory. Owns its contacts; the
// lookups scan it in list order and give the first hit or null.
class TListaContatos {
public:
    TListaContatos() = default;
    TListaContatos(const TListaContatos&) = delete;
    TListaContatos& operator=(const TListaContatos&) = delete;

    int Count() const { return int(contatos_.size()); }
    TContato* PegaContato(int posicao) const;
    // Takes the contact over unless it is already listed; returns the listed one.
    TContato* AdicionaContato(std::unique_ptr<TContato> contato);
    // Takes it out of the list and frees it (nothing when absent).
    void RemoveContato(TContato* contato);

    TContato* LocalizaContato(qint32 codigo) const;
    // The caller-name lookup: main phones first, then (unless somentePrincipal)
    // phones 1 to 4. A private contact is found only for its owner or for the
    // user code -1.
    TContato* LocalizaTelefone(const QString& numero, bool somentePrincipal = false,
                               qint32 usuario = -1) const;
    TContato* LocalizaNome(const QString& nome) const;
    // By taxpayer number (a CPF or CNPJ text, with or without its mask).
    TContato* LocalizaDocumento(const QString& texto) const;
    // By the last four characters of the plate.
    TContato* LocalizaPlaca(const QString& texto) const;
    TContato* LocalizaRamalAcesso(qint32 codigo) const;
    // The person behind an access event's text: 1-6 characters an access code
    // or a plate; longer a taxpayer number.
    TContato* LocalizaContatoAcesso(const QString& texto) const;

    // Whether phone 0-4 of a contact can be dialled.
    static bool VerificaTelefone(const TContato* contato, int indice);
    // Forwarding extension for a caller; 0xFFFF when no contact matches.
    quint16 PegaEncaminhamento(const QString& numero) const;
    // The code proposed for a new contact; 0 after a failure (reported).
    qint32 NovoCodigo() const;
    // Reloads one contact from the table after an edit; it moves to the end
    // of the list, or leaves it when the row is gone. False after a failure
    // (reported).
    bool AtualizaContato(qint32 codigo);

private:
    std::vector<std::unique_ptr<TContato>> contatos_;
};

// The global cache (empty until CarregaContatos).
TListaContatos& ListaContatos();

// Start-up: upgrade of the contact tables (under Progresso), then the load.
void IniciaContatos(const JanelaProgresso& Progresso = {});
// Replaces the global cache with the whole table, in name order.
void CarregaContatos();
// Empties the global cache (program exit).
void LiberaContatos();

// The dial texts of a contact's dialable phones, in phone order, not cut
// (the phone-book list's pop-up menu offers them).
QStringList TelefonesDiscaveis(const TContato* Contato);
