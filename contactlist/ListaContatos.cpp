/*
 * Keeps every CONTATOS row as an owned TContato in one global list and answers lookups by code,
 * phone, name, taxpayer number, plate or access code by scanning it in list order. CarregaContatos
 * builds a whole new list and swaps it in, while AtualizaContato patches one contact after an
 * edit. NovoCodigo checks both the cache and the table, so a new code is free in each. The contact
 * tables are upgraded before the first load, the order IniciaContatos keeps.
 */
#include "contactlist/ListaContatos.h"
#include "contactlist/Contatos.h"
#include "core/db/BancoDados.h"
#include "core/db/XQuery.h"
#include "core/util/Util.h"
#include "platform/ErrorGuard.h"
#include <algorithm>

TContato* TListaContatos::PegaContato(int posicao) const
{
    if (posicao < 0 || posicao >= Count())
        return nullptr;
    return contatos_[size_t(posicao)].get();
}

TContato* TListaContatos::AdicionaContato(std::unique_ptr<TContato> contato)
{
    if (!contato)
        return nullptr;
    TContato* p = contato.get();
    const bool listado = std::any_of(contatos_.begin(), contatos_.end(),
                                     [p](const auto& c) { return c.get() == p; });
    // When the pointer is already held by the list, the incoming unique_ptr gives it up without
    // deleting it, so the list's own owner stays the only one and no duplicate is added.
    if (listado)
        contato.release(); // already ours
    else
        contatos_.push_back(std::move(contato));
    return p;
}

void TListaContatos::RemoveContato(TContato* contato)
{
    auto it = std::find_if(contatos_.begin(), contatos_.end(),
                           [contato](const auto& c) { return c.get() == contato; });
    // The list never holds null, so a null or unlisted pointer matches nothing and is ignored.
    if (it != contatos_.end())
        contatos_.erase(it);
}

namespace {
template <class Pred>
TContato* primeiro(const std::vector<std::unique_ptr<TContato>>& lista, Pred pred)
{
    for (const auto& c : lista)
        if (pred(*c))
            return c.get();
    return nullptr;
}
}

TContato* TListaContatos::LocalizaContato(qint32 codigo) const
{
    return primeiro(contatos_, [codigo](const TContato& c) { return c.CODIGO == codigo; });
}

TContato* TListaContatos::LocalizaTelefone(const QString& numero, bool somentePrincipal,
                                           qint32 usuario) const
{
    if (numero.isEmpty())
        return nullptr;
    // A private contact is only ever shown to its owner (or to a caller that
    // acts for nobody in particular, user code -1).
    auto visivel = [usuario](const TContato& c) {
        return !c.TIPO_CONTATO || usuario == -1 || usuario == c.USUARIO_DONO;
    };
    auto procura = [&](int de, int ate) -> TContato* {
        for (const auto& c : contatos_) {
            if (!visivel(*c))
                continue;
            for (int i = de; i <= ate; ++i)
                if (CasaTelefone(c->Telefones[size_t(i)], numero) != CasamentoTelefone::Nenhum)
                    return c.get();
        }
        return nullptr;
    };
    // Two passes, so a main-phone match on any contact wins over a secondary-phone match on a
    // contact earlier in the list.
    if (TContato* c = procura(TelefonePrincipal, TelefonePrincipal))
        return c;
    if (somentePrincipal)
        return nullptr;
    return procura(TelefoneComercial, TelefoneResidencial);
}

TContato* TListaContatos::LocalizaNome(const QString& nome) const
{
    return primeiro(contatos_, [&nome](const TContato& c) { return c.NOME == nome; });
}

TContato* TListaContatos::LocalizaDocumento(const QString& texto) const
{
    if (texto.isEmpty())
        return nullptr;
    // -1 marks a text that is not a taxpayer number; it finds nothing.
    const qint64 valor = CpfCnpjParaNumero(texto);
    if (valor == -1)
        return nullptr;
    return primeiro(contatos_, [valor](const TContato& c) { return c.CNPJ == valor; });
}

TContato* TListaContatos::LocalizaPlaca(const QString& texto) const
{
    // An empty text would name every contact without a plate.
    if (texto.isEmpty())
        return nullptr;
    return primeiro(contatos_, [&texto](const TContato& c) {
        // Plate "ABC1234" compares as "1234"; a plate of four characters or fewer compares whole.
        const QString placa = c.PLACA.size() > 4 ? c.PLACA.right(4) : c.PLACA;
        return placa == texto;
    });
}

TContato* TListaContatos::LocalizaRamalAcesso(qint32 codigo) const
{
    return primeiro(contatos_, [codigo](const TContato& c) { return c.RAMAL_ACESSO == codigo; });
}

TContato* TListaContatos::LocalizaContatoAcesso(const QString& texto) const
{
    if (texto.isEmpty())
        return nullptr;
    // "12345678909" (11 characters) goes to the taxpayer lookup; "123" is tried as an access code
    // and, when no contact has it, as a plate; "AB12" is not a number and goes straight to the
    // plate.
    if (texto.size() > 6)
        return LocalizaDocumento(texto);
    bool numero = false;
    const int codigo = texto.toInt(&numero);
    if (numero) {
        if (TContato* c = LocalizaRamalAcesso(codigo))
            return c;
    }
    return LocalizaPlaca(texto);
}

bool TListaContatos::VerificaTelefone(const TContato* contato, int indice)
{
    if (!contato || indice < 0 || indice >= QuantidadeTelefones)
        return false;
    const TRTelefoneContato& t = contato->Telefones[size_t(indice)];
    // A DDD of two or more characters, or a number of seven or more, makes the phone dialable.
    return t.DDD.size() > 1 || t.Numero.size() > 6;
}

quint16 TListaContatos::PegaEncaminhamento(const QString& numero) const
{
    // User code -1 lets private contacts count, so their forwarding applies as well.
    const TContato* c = LocalizaTelefone(numero, false, -1);
    return c ? c->ENC_PARA : quint16(0xFFFF);
}

namespace {
std::unique_ptr<TListaContatos>& global()
{
    // Built on first use; CarregaContatos and LiberaContatos replace the object, so a reference
    // from ListaContatos() must not be kept across them.
    static std::unique_ptr<TListaContatos> lista = std::make_unique<TListaContatos>();
    return lista;
}

bool codigoNaTabela(TXQuery& q, qint32 codigo)
{
    q.bind(QStringLiteral("codigo"), codigo);
    q.open();
    const bool tem = !q.eof();
    // Closing lets the same prepared query be bound and opened again for the next code.
    q.close();
    return tem;
}
}

TListaContatos& ListaContatos()
{
    return *global();
}

void LiberaContatos()
{
    global() = std::make_unique<TListaContatos>();
}

void CarregaContatos()
{
    auto nova = std::make_unique<TListaContatos>();
    // With no open database the new list is dropped and the cache is left as it was.
    if (!VerificaBancoAberto())
        return;
    guard(QStringLiteral("Erro ao carrega tabela de contatos.\r\nErro: "), [&] {
        TXQuery q(QStringLiteral("SELECT * FROM CONTATOS ORDER BY NOME"));
        for (q.open(); !q.eof(); q.next()) {
            auto c = std::make_unique<TContato>();
            c->LeRegistro(q);
            // The query's NOME order becomes the list order, so the scanning lookups give the
            // first match by name.
            nova->AdicionaContato(std::move(c));
        }
    });
    // After a failure the contacts read so far are the cache.
    global() = std::move(nova);
}

void IniciaContatos(const JanelaProgresso& Progresso)
{
    AtualizaTabelaContatos(Progresso);
    CarregaContatos();
}

qint32 TListaContatos::NovoCodigo() const
{
    if (!VerificaBancoAberto())
        return 0;
    qint32 codigo = 0;
    guard(QStringLiteral("Erro ao localizar novo código.\r\nErro: "), [&] {
        TXQuery conta(QStringLiteral("SELECT COUNT(*) FROM CONTATOS"));
        conta.open();
        // Counting starts the search at the number of rows: with codes 0, 1, 2, 3 and 5 stored,
        // COUNT is 5, 5 is taken, and 6 is proposed.
        qint32 n = conta.eof() ? 0 : conta.field(0).asInteger();
        // Codes another station stored since the last load count as taken too.
        TXQuery tabela(QStringLiteral("SELECT 1 FROM CONTATOS WHERE CODIGO = :codigo"));
        while (LocalizaContato(n) || codigoNaTabela(tabela, n))
            ++n;
        codigo = n;
    });
    return codigo;
}

bool TListaContatos::AtualizaContato(qint32 codigo)
{
    return guard(QStringLiteral("Erro ao atualizar contato.\r\nErro: "), [&] {
        // RemoveContato ignores null, so a code not yet cached is simply loaded; the reloaded
        // contact is appended, so its position in the list changes.
        RemoveContato(LocalizaContato(codigo));
        TXQuery q(QStringLiteral("SELECT * FROM CONTATOS WHERE CODIGO = :codigo"));
        q.bind(QStringLiteral("codigo"), codigo);
        q.open();
        if (!q.eof()) {
            auto c = std::make_unique<TContato>();
            c->LeRegistro(q);
            AdicionaContato(std::move(c));
        }
    });
}

QStringList TelefonesDiscaveis(const TContato* contato)
{
    QStringList textos;
    // Phones VerificaTelefone rejects are skipped, so the list can be shorter than
    // QuantidadeTelefones; a null contact yields an empty list.
    for (int i = 0; i < QuantidadeTelefones; ++i)
        if (TListaContatos::VerificaTelefone(contato, i))
            textos << TextoDiscagem(contato->Telefones[size_t(i)], -1);
    return textos;
}
