/*
 * Keeps pending programming packets in two owning lists, desktop and web. ArmazenaProgramacao
 * checks the editor's fill flag and the user's right, builds an entry, lets DefinePacote check and
 * store its bytes, and appends it through AdicionaProgramacao, which numbers it. Numbers come from
 * one counter for both lists, so ProcuraNumero still finds an entry after others before it were
 * removed. AdicionaProgramacao leaves at most one end marker, at the end, and Antepoe adds none.
 */
#include "programming/ListaProgs.h"

#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "platform/VekError.h"
#include "programming/GanchosProgramacao.h"
#include "programming/ProgramacoesEdicao.h"
#include "pbx/Pacote.h"

#include <algorithm>
#include <iterator>

TListaProgs ListaProgramacoes;
TListaProgs ListaProgramacoesWeb;

QByteArray TProgramacao::Dados() const
{
    return QByteArray(reinterpret_cast<const char*>(Pacote.data()), Tamanho);
}

void TProgramacao::DefinePacote(const QByteArray& Dados)
{
    // The entry keeps the packet, its end mark and the two bytes after it.
    if (Dados.isEmpty() || static_cast<quint8>(Dados.back()) != Pacote::FimPacote)
        throw VekError(QStringLiteral("Pacote de programação sem marca de fim."));
    // The two extra bytes must fit too: a 61-byte packet gives 63, not over TamanhoPacote, while a
    // 62-byte one is refused.
    if (Dados.size() + 2 > TamanhoPacote)
        throw VekError(QStringLiteral("O pacote de programação passa de %1 bytes.").arg(TamanhoPacote - 3));
    // Zeroing first leaves no bytes of a longer packet stored before.
    Pacote.fill(0);
    std::copy(Dados.begin(), Dados.end(), Pacote.begin());
    Tamanho = static_cast<int>(Dados.size());
}

TProgramacao* TListaProgs::AdicionaProgramacao(std::unique_ptr<TProgramacao> Prog)
{
    if (!Prog)
        return nullptr;
    for (const auto& item : itens_)
        if (item.get() == Prog.get()) {
            // The same object is already held by a unique_ptr in the list; releasing keeps it from
            // being freed twice.
            Prog.release();   // already ours
            return item.get();
        }
    if (Prog->Codigo == Pacote::FimProgramacoes)
        ExcluiCodigo(Pacote::FimProgramacoes);
    Prog->Numero = novoNumero();
    itens_.push_back(std::move(Prog));
    return itens_.back().get();
}

void TListaProgs::Antepoe(std::vector<std::unique_ptr<TProgramacao>> Progs)
{
    // Null pointers go too, so the numbering below never dereferences one.
    std::erase_if(Progs, [](const auto& p) { return !p || p->Codigo == Pacote::FimProgramacoes; });
    for (auto& p : Progs)
        p->Numero = novoNumero();
    itens_.insert(itens_.begin(), std::make_move_iterator(Progs.begin()), std::make_move_iterator(Progs.end()));
}

quint64 TListaProgs::novoNumero()
{
    // Shared by both lists and starting at 1, so no entry gets 0, the sender's mark for none.
    static quint64 proximo = 0;
    return ++proximo;
}

void TListaProgs::ExcluiProgramacao(const TProgramacao* Prog)
{
    std::erase_if(itens_, [Prog](const auto& item) { return item.get() == Prog; });
}

void TListaProgs::ExcluiCodigo(quint8 Codigo)
{
    std::erase_if(itens_, [Codigo](const auto& item) { return item->Codigo == Codigo; });
}

TProgramacao* TListaProgs::ProcuraNumero(quint64 Numero) const
{
    for (const auto& item : itens_)
        if (item->Numero == Numero)
            return item.get();
    return nullptr;
}

void TListaProgs::LimpaLista()
{
    itens_.clear();
}

TProgramacao* TListaProgs::PegaProgramacao(int Indice) const
{
    return Indice >= 0 && Indice < Count() ? itens_[Indice].get() : nullptr;
}

TProgramacao* TListaProgs::ProcuraCodigo(quint8 Codigo, quint8 Lista)
{
    // Any selector but 0 finds nothing; the web list is never searched.
    if (Lista != 0)
        return nullptr;
    for (const auto& item : ListaProgramacoes.itens_)
        if (item->Codigo == Codigo)
            return item.get();
    return nullptr;
}

QByteArray MontaProgramacao(const QString& Parametro, quint8 Codigo, quint16 Ramal)
{
    return MontaProgramacao(Parametro, Codigo, Ramal, EstacaoInstalada());
}

bool ArmazenaProgramacao(quint8 Codigo, const QByteArray& Pacote, const QString& Descricao, int /*Reservado*/,
                         bool Web, const TUsuario* Usuario)
{
    // Refused without a message while the editor fills its pages.
    if (GanchosProgramacao.Preenchendo && GanchosProgramacao.Preenchendo())
        return false;
    bool armazenada = false;
    // armazenada turns true only after the entry is listed, so anything thrown before that leaves
    // nothing queued and returns false.
    guard(QStringLiteral("Erro ao armazenar programação na lista.\r\nErro: "), [&] {
        if (!VerificaPermissao(DireitoProgramacao, AcaoAlterar, Usuario))
            NegaAcao();
        auto prog = std::make_unique<TProgramacao>();
        prog->Descricao = Descricao;
        prog->Codigo = Codigo;
        prog->ComandoRamal = Pacote::ComandoRamal(Codigo);
        prog->DefinePacote(Pacote);
        (Web ? ListaProgramacoesWeb : ListaProgramacoes).AdicionaProgramacao(std::move(prog));
        armazenada = true;
        if (GanchosProgramacao.ProgramacaoArmazenada)
            GanchosProgramacao.ProgramacaoArmazenada();
    });
    return armazenada;
}
