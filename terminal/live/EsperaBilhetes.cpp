#include "terminal/live/EsperaBilhetes.h"
#include "calls/Chamada.h"
#include "platform/Clock.h"
#include "platform/ErroSistema.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/CabecalhoDiario.h"
#include "terminal/live/DiarioDanificado.h"
#include "terminal/live/RegistrosVerificados.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace {

constexpr quint32 AssinaturaEspera = 0x56455342;   // "VESB"
// 1: each record a byte array; 2: each record verified.
constexpr quint16 VersaoEspera = 2;

const QString TituloDanificado = QStringLiteral("Erro ao ler as chamadas à espera de bilhete.");

// The records: a mark made, a mark gone (its ticket went before a later
// call's; version 1 also wrote it when a row gave up waiting), the
// PBX's clock as the program knows it (its offsets; later versions add the
// moment it was last read or set, which earlier ones pass over), a row a
// ticket met.
enum : quint8 { RegistroMarca = 1, RegistroDesmarca = 2, RegistroRelogio = 3, RegistroAtendida = 4 };

QTime aoSegundo(const QTime& t)
{
    return t.isValid() ? QTime(t.hour(), t.minute(), t.second()) : t;
}

// One record as the file holds it.
template <class Escreve>
QByteArray registro(quint8 Tipo, const Escreve& escreve)
{
    QByteArray r;
    {
        QDataStream s(&r, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_6_0);
        s << Tipo;
        escreve(s);
    }
    return TRegistrosVerificados::Emoldura(r);
}

} // namespace

TLembrancaRelogioPabx TEsperaBilhetes::Define(const QString& Arquivo, const QString& Anterior)
{
    Descarta();
    arquivo_ = Arquivo;
    avisado_ = false;
    if (arquivo_.isEmpty())
        return {};
    // Never written over unread.
    if (!le(arquivo_))
        arquivo_.clear();
    const TLembrancaRelogioPabx proprio = relogio_;
    const bool acolhido = !Anterior.isEmpty() && !arquivo_.isEmpty() && le(Anterior);
    if (proprio != TLembrancaRelogioPabx{})
        relogio_ = proprio;
    // Written whole: what was read, less what is too old.
    if (regrava() && acolhido && QFileInfo(Anterior).isFile())
        QFile::remove(Anterior);
    return relogio_;
}

void TEsperaBilhetes::Descarta()
{
    marcas_.clear();
    atendidas_.clear();
    dispensadas_.clear();
    relogio_ = {};
    pendentes_.clear();
    registros_ = 0;
    inteiro_ = false;
}

bool TEsperaBilhetes::le(const QString& Arquivo)
{
    if (!QFileInfo(Arquivo).isFile() || DiarioVazio(Arquivo))
        return true;
    QFile f(Arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        qCWarning(lcTerminal).noquote()
            << QStringLiteral("Não foi possível ler %1: %2.").arg(Arquivo, f.errorString());
        return false;
    }
    const QByteArray dados = f.readAll();
    f.close();
    QDataStream s(dados);
    const auto [assinatura, versao] = TCabecalhoDiario::Le(s);
    if (s.status() != QDataStream::Ok || assinatura != AssinaturaEspera || (versao != 1 && versao != VersaoEspera))
        return GuardaDiarioDanificado(Arquivo, TituloDanificado);
    bool cortado = false;    // a record cut short at the end
    qint64 danificado = -1;  // where the first damaged record begins
    if (versao == VersaoEspera) {
        const TRegistrosVerificados::Leitura l = TRegistrosVerificados::Le(dados, s.device()->pos());
        cortado = l.CortadoAoFim;
        danificado = l.PrimeiroDanificado;
        for (const TRegistrosVerificados::Registro& r : l.Registros)
            if (!aplica(r.Conteudo) && (danificado < 0 || r.Posicao < danificado))
                danificado = r.Posicao;   // whole, but of nothing this version knows
    } else {
        // Records without a check: the first that cannot be read ends the reading.
        while (!s.atEnd()) {
            const qint64 p = s.device()->pos();
            QByteArray r;
            s >> r;
            if (s.status() == QDataStream::ReadPastEnd) {
                cortado = true;
                break;
            }
            if (s.status() != QDataStream::Ok || !aplica(r)) {
                danificado = p;
                break;
            }
        }
    }
    if (cortado)
        // The program ended while appending it: what came before stands.
        qCInfo(lcTerminal).noquote() << QStringLiteral("Registro incompleto ao fim de %1 desprezado.").arg(Arquivo);
    if (danificado >= 0) {
        qCWarning(lcTerminal).noquote()
            << QStringLiteral("Registro danificado no byte %1 de %2 desprezado; os registros íntegros foram lidos.")
                   .arg(danificado)
                   .arg(Arquivo);
        // What it held stays for a person to look at: the file is written
        // again with what could be read.
        return GuardaDiarioDanificado(Arquivo, TituloDanificado, true);
    }
    return true;
}

bool TEsperaBilhetes::aplica(const QByteArray& r)
{
    QDataStream s(r);
    s.setVersion(QDataStream::Qt_6_0);
    quint8 tipo = 0;
    s >> tipo;
    switch (tipo) {
    case RegistroMarca:
    case RegistroAtendida: {
        qint32 codigo = 0;
        TMarca m;
        s >> codigo >> m.ramal >> m.tronco >> m.tipo >> m.data >> m.hora >> m.em;
        if (s.status() != QDataStream::Ok)
            return false;
        if (tipo == RegistroAtendida) {
            marcas_.erase(codigo);
            atendidas_[codigo] = m;
        } else {
            m.anterior = true;
            marcas_[codigo] = m;
        }
        return true;
    }
    case RegistroDesmarca: {
        qint32 codigo = 0;
        s >> codigo;
        if (s.status() != QDataStream::Ok)
            return false;
        marcas_.erase(codigo);
        return true;
    }
    case RegistroRelogio: {
        TLembrancaRelogioPabx r;
        s >> r.Desvios;
        if (!s.atEnd())
            s >> r.Momento;
        if (s.status() != QDataStream::Ok)
            return false;
        relogio_ = r;
        return true;
    }
    default:
        return false;
    }
}

QByteArray TEsperaBilhetes::registroMarca(qint32 Codigo, const TMarca& m, bool Atendida)
{
    return registro(Atendida ? RegistroAtendida : RegistroMarca,
                    [&](QDataStream& s) { s << Codigo << m.ramal << m.tronco << m.tipo << m.data << m.hora << m.em; });
}

QByteArray TEsperaBilhetes::registroRelogio(const TLembrancaRelogioPabx& Relogio)
{
    return registro(RegistroRelogio, [&](QDataStream& s) { s << Relogio.Desvios << Relogio.Momento; });
}

void TEsperaBilhetes::Marca(const TChamada& l)
{
    const TMarca m{l.Ramal, l.Tronco, l.Tipo, l.Data, aoSegundo(l.Hora), Clock::now()};
    marcas_[l.Codigo] = m;
    dispensadas_.erase(l.Codigo);
    pendentes_ += registroMarca(l.Codigo, m, false);
    ++registros_;
    // The rows grow with their codes: the oldest go first.
    while (marcas_.size() > Maximo)
        marcas_.erase(marcas_.begin());
}

void TEsperaBilhetes::Atende(const TChamada& l)
{
    const TMarca m{l.Ramal, l.Tronco, l.Tipo, l.Data, aoSegundo(l.Hora), Clock::now()};
    const auto it = atendidas_.find(l.Codigo);
    if (it != atendidas_.end() && mesmaLinha(it->second, l) && marcas_.count(l.Codigo) == 0)
        return;
    marcas_.erase(l.Codigo);
    atendidas_[l.Codigo] = m;
    pendentes_ += registroMarca(l.Codigo, m, true);
    ++registros_;
    while (atendidas_.size() > Maximo)
        atendidas_.erase(atendidas_.begin());
}

bool TEsperaBilhetes::Atendida(const TChamada& l) const
{
    const auto it = atendidas_.find(l.Codigo);
    return it != atendidas_.end() && mesmaLinha(it->second, l);
}

bool TEsperaBilhetes::mesmaLinha(const TMarca& m, const TChamada& l)
{
    return m.ramal == l.Ramal && m.tronco == l.Tronco && m.tipo == l.Tipo && m.data == l.Data
        && m.hora == aoSegundo(l.Hora);
}

bool TEsperaBilhetes::Contem(const TChamada& l) const
{
    const auto it = marcas_.find(l.Codigo);
    return it != marcas_.end() && mesmaLinha(it->second, l);
}

bool TEsperaBilhetes::DeOutraExecucao(const TChamada& l) const
{
    const auto it = marcas_.find(l.Codigo);
    return it != marcas_.end() && mesmaLinha(it->second, l) && it->second.anterior;
}

void TEsperaBilhetes::DispensaAnteriores(const TChamada& l)
{
    const QDateTime inicio(l.Data, aoSegundo(l.Hora));
    for (auto it = marcas_.begin(); it != marcas_.end() && it->first < l.Codigo;) {
        const TMarca& m = it->second;
        if (m.ramal != l.Ramal || m.tronco != l.Tronco || !(QDateTime(m.data, m.hora) < inicio)) {
            ++it;
            continue;
        }
        dispensadas_.insert(it->first);
        pendentes_ += registro(RegistroDesmarca, [&](QDataStream& s) { s << it->first; });
        ++registros_;
        it = marcas_.erase(it);
    }
}

void TEsperaBilhetes::poda()
{
    const QDateTime limite = Clock::now().addSecs(-qint64(HorasMaximas) * 3600);
    for (auto* linhas : {&marcas_, &atendidas_}) {
        for (auto it = linhas->begin(); it != linhas->end();)
            it = it->second.em < limite ? linhas->erase(it) : std::next(it);
        while (linhas->size() > Maximo)
            linhas->erase(linhas->begin());
    }
}

bool TEsperaBilhetes::guardar() const
{
    return !marcas_.empty() || !atendidas_.empty() || relogio_.Momento.isValid()
        || std::any_of(relogio_.Desvios.begin(), relogio_.Desvios.end(), [](qint64 d) { return d != 0; });
}

void TEsperaBilhetes::Grava(const TLembrancaRelogioPabx& Relogio)
{
    if (Relogio != relogio_) {
        relogio_ = Relogio;
        pendentes_ += registroRelogio(relogio_);
        ++registros_;
    }
    if (pendentes_.isEmpty() && inteiro_)
        return;
    if (arquivo_.isEmpty()) {
        pendentes_.clear();
        return;
    }
    // What is too old no longer counts against what the file holds.
    poda();
    // Nothing left to wait for, a file to be made, or one that holds far more
    // records than marks: written whole.
    if (!inteiro_ || !guardar() || !QFileInfo(arquivo_).isFile()
        || registros_ > 2 * qint64(marcas_.size() + atendidas_.size()) + 256) {
        regrava();
        return;
    }
    QFile f(arquivo_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(pendentes_) != pendentes_.size() || !f.flush()) {
        // A record cut short at the end would hide those after it.
        f.close();
        inteiro_ = false;
        regrava();
        return;
    }
    pendentes_.clear();
    avisado_ = false;
}

bool TEsperaBilhetes::regrava()
{
    pendentes_.clear();
    inteiro_ = false;
    poda();
    if (arquivo_.isEmpty())
        return false;
    if (!guardar()) {
        if (QFile::exists(arquivo_) && !QFile::remove(arquivo_)) {
            falhou(QStringLiteral("não foi possível apagar ") + arquivo_);
            return false;
        }
        registros_ = 0;
        inteiro_ = true;
        avisado_ = false;
        return true;
    }
    QByteArray conteudo;
    {
        QDataStream s(&conteudo, QIODevice::WriteOnly);
        TCabecalhoDiario::Escreve(s, AssinaturaEspera, VersaoEspera);
    }
    for (const auto& [codigo, m] : marcas_)
        conteudo += registroMarca(codigo, m, false);
    for (const auto& [codigo, m] : atendidas_)
        conteudo += registroMarca(codigo, m, true);
    conteudo += registroRelogio(relogio_);
    QSaveFile f(arquivo_);
    const bool ok = f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size() && f.commit();
    if (!ok) {
        falhou(DesisteGravacao(f));
        return false;
    }
    registros_ = qint64(marcas_.size() + atendidas_.size()) + 1;
    inteiro_ = true;
    avisado_ = false;
    return true;
}

void TEsperaBilhetes::falhou(const QString& Erro)
{
    // Once until a write succeeds again.
    if (!avisado_)
        qCWarning(lcTerminal).noquote()
            << QStringLiteral("Erro ao guardar as chamadas à espera de bilhete: %1. Um bilhete que chegue depois de um"
                              " reinício pode não encontrar a sua chamada.")
                   .arg(Erro);
    avisado_ = true;
}
