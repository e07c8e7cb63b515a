#pragma once
#include "contactlist/FiltroAgenda.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <optional>

class TListaContatos;

// A CONTATOS row as the contact editor edits it: column -> value. Only the
// table's own columns are read and written.
struct TFichaContato {
    QVariantMap Colunas;
    qint32 CodigoOriginal = -1;   // the code it was read with; -1 for a new contact

    QString Texto(const char* Coluna) const;
    qint32 Codigo() const;
    bool Particular() const;
    qint32 Dono() const;          // -1 when nobody owns it
};

// The columns the editor may write, in table order.
const QStringList& ColunasFichaContato();

// Who reads the phone book now: the logged-on user and the right over
// private contacts (right 8, action 0).
TLeitorAgenda LeitorAgendaAtual();
// A shared contact is for everyone; a private one only for its owner, and for
// nobody while nobody is logged on.
bool ContatoVisivel(bool Particular, qint32 Dono, const TLeitorAgenda& Leitor);

// A caller id split for a new contact: more than 2 characters give the area
// code and the rest; otherwise the whole text is the number.
struct TNumeroDividido {
    QString DDD;
    QString Telefone;
};
TNumeroDividido DivideNumeroExterno(const QString& Numero);

// What a new contact starts with: shared, a proposed code, no forwarding, a
// person; the main phone from the caller id when there is one.
TFichaContato NovaFichaContato(const TListaContatos& Lista, const QString& NumeroExterno);

// A code taken by another contact than the one being edited (neither the
// contact of the name nor of the main phone typed): asks whether this is an
// update (No is the default). Yes makes the save write over the contact of
// that code; No gives the contact a new code (Mensagens says so), and so
// does a code of a contact the reader may not see, without asking.
void VerificaCodigoRepetido(TFichaContato& Ficha, const TListaContatos& Lista, const TLeitorAgenda& Leitor);

// The checks before a contact is saved, with their questions (Mensagens);
// the code may change when the user asks for a new one. Throws VekError
// with the text that refuses the save.
void VerificaSalvarContato(TFichaContato& Ficha, const TListaContatos& Lista, const TLeitorAgenda& Leitor);

// Reads a contact the reader may see; nothing when it is missing or private
// to someone else. Throws VekError.
std::optional<TFichaContato> LeFichaContato(qint32 Codigo, const TLeitorAgenda& Leitor);
// Inserts or updates the row, then reloads the contact in the cache. Throws
// VekError (a taken code, a contact deleted meanwhile).
void GravaFichaContato(TFichaContato& Ficha);
// Deletes a contact with its attendances, and takes it out of the cache.
// Throws VekError.
void ApagaFichaContato(qint32 Codigo);

// The codes of the contacts the reader may see, in name order (the editor's
// navigation). Throws VekError.
QList<qint32> CodigosContatosVisiveis(const TLeitorAgenda& Leitor);

// The state abbreviations the editor and the list offer, in their order.
const QStringList& EstadosContato();

// The address "Ir" opens for a home page: http or https only (a text
// without a scheme gets "http://"); an invalid address for anything else,
// so that a stored text never starts a program or opens a local file.
QUrl EnderecoPaginaContato(const QString& Pagina);
// "mailto:" and the address, percent-encoded; invalid for an empty address
// or one that is no plain e-mail address.
QUrl EnderecoEmailContato(const QString& Email);

// The extension (physical index) forwarding kind 1 sends a contact's calls
// to: the logged-on user's, else this station's; 65535 when there is none.
quint16 RamalEncaminhamentoUsuario();
// The forwarding extension of a kind: 0 none, 1 the user's, 2 the one typed.
quint16 RamalEncaminhamento(int Tipo, quint16 Digitado);
