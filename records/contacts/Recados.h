#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <vector>

class TXQuery;

// One RECADOS row as the list keeps it (the text stays in the table).
class TRecado {
public:
    qint32 CODIGO = 0;
    quint8 TIPO = 0;      // 0 message, 1 reminder
    QString ASSUNTO;
    // User codes start at 0: a null column is no user, not user 0.
    std::optional<qint32> DE;     // author's user code
    std::optional<qint32> PARA;   // addressee's user code
    bool TODOS = false;   // to every user
    QDate DATA;
    QTime HORA;
    bool LIDO = false;
    bool LEMBRETE = false;   // the reminder is still to be shown

    void LeRegistro(const TXQuery& Consulta);
};

// The messages in memory, owned; the window keeps them in step with the table.
class TListaRecados {
public:
    int Count() const { return int(recados_.size()); }
    TRecado* PegaRecado(int Posicao) const;
    TRecado* AdicionaRecado(std::unique_ptr<TRecado> Recado);
    void RemoveRecado(TRecado* Recado);
    TRecado* LocalizaRecado(qint32 Codigo) const;
    void Limpa() { recados_.clear(); }

private:
    std::vector<std::unique_ptr<TRecado>> recados_;
};

// Who reads the messages: a logged-on user's code, or none.
struct TLeitorRecados {
    std::optional<qint32> Usuario;
};
// The reader now: the logged-on user, or none. The default user that stands
// in after a logon that failed is none: it is no user of the table, and a
// message it signed would be hidden from every user but its addressee while
// the list shows it with no author.
TLeitorRecados LeitorRecadosAtual();

// Creates RECADOS when missing. Throws VekError.
void AtualizaTabelaRecados();
// The global list, loaded by CarregaRecados; empty until then.
TListaRecados& ListaRecados();
// Loads every row into the global list. A failure is shown and answers false.
bool CarregaRecados();
// Drops the message of that code from the list and, unless it was removed,
// reads it again from the table. A failure is shown and answers false.
bool AtualizaRecado(TListaRecados& Lista, qint32 Codigo, bool Removido);

// The messages a reader may see: every message to all and every one nobody
// signed (so one written with nobody logged on stays in sight of its writer),
// and for a logged-on user also the ones written by or to that user. WHERE
// text without the word WHERE; its values go to Valores.
QString FiltroRecados(const TLeitorRecados& Leitor, QVariantMap& Valores);
// Whether the reader may see this message (the same rule in memory).
bool RecadoVisivel(const TRecado& Recado, const TLeitorRecados& Leitor);
// The navigator's step over the messages the reader may see, in code order:
// Passo -2 the first, -1 the one before Atual, 1 the one after, 2 the last;
// from a message not among them (a new one) -1 and 1 go to the first.
// Nothing when the reader sees none.
std::optional<qint32> NavegaRecado(const TListaRecados& Lista, const TLeitorRecados& Leitor, qint32 Atual, int Passo);
// Whether the reader may change or delete it: its author, or anyone logged on
// when it has none; with nobody logged on only an unsigned message.
bool UsuarioPodeAlterarRecado(const TRecado& Recado, const TLeitorRecados& Leitor);

// A message as the window saves it; TEXTO beside the listed fields.
struct TDadosRecado {
    TRecado Recado;
    QString TEXTO;
};
// What a new message starts with: today, now, from the reader, or to all
// when nobody is logged on.
TDadosRecado RecadoPadrao(const TLeitorRecados& Leitor, const QDateTime& Agora);
// The fields a message still lacks ("Assunto", "Data", ...); empty when it can be saved.
QStringList CamposFaltandoRecado(const TDadosRecado& Dados, const TLeitorRecados& Leitor);
// Inserts (CODIGO 0) or updates the row, then keeps the global list in step;
// the code. Throws VekError.
qint32 SalvaRecado(TDadosRecado& Dados);
// Reads one row with its text. Throws VekError.
std::optional<TDadosRecado> LeRecado(qint32 Codigo);
// Deletes the row and takes it out of the global list. Throws VekError.
void ApagaRecado(qint32 Codigo);

// A user's messages: deleted with the user, or moved to the user's new code.
// Messages to the user stay. A failure is shown and answers false.
bool ApagaRecadosUsuario(qint32 Usuario);
bool AlteraUsuarioRecados(qint32 Antigo, qint32 Novo);
