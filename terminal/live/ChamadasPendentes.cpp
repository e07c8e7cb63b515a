#include "terminal/live/ChamadasPendentes.h"
#include "core/db/BancoDados.h"
#include "core/state/Vek.h"
#include "core/db/Transaction.h"
#include "platform/ErrorGuard.h"
#include "terminal/Chamadas.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/DiarioDanificado.h"
#include "terminal/live/RegistroChamada.h"

#include <QDataStream>
#include <algorithm>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

constexpr quint32 AssinaturaDiario = 0x56434850;   // "VCHP"
// 1: a count, then the calls; 2: the calls one record each, appended.
constexpr quint16 VersaoDiario = 2;

void escreveCabecalho(QDataStream& s)
{
    s.setVersion(QDataStream::Qt_6_0);
    s << AssinaturaDiario << VersaoDiario;
}

} // namespace

TChamadasPendentes::TChamadasPendentes()
{
    timer_.setInterval(RetentativaMs);
    connect(&timer_, &QTimer::timeout, this, [this] { TentaNovamente(); });
    fimTurno_.setSingleShot(true);
    fimTurno_.setInterval(0);
    connect(&fimTurno_, &QTimer::timeout, this, [this] {
        turnoOcupado_ = false;
        // Calls that ended after the first of the turn; a failing database
        // waits for its retry.
        if (!fila_.empty() && !timer_.isActive())
            TentaNovamente();
    });
    bilhetes_.setSingleShot(true);
    bilhetes_.setInterval(EsperaBilhetesMs);
    connect(&bilhetes_, &QTimer::timeout, this, [this] {
        if (!timer_.isActive())
            TentaNovamente();
    });
}

TChamadasPendentes::~TChamadasPendentes() = default;

TChamadasPendentes& ChamadasPendentes()
{
    static TChamadasPendentes p;
    return p;
}

QString ArquivoChamadasPendentes()
{
    return QDir(Vek ? Vek->BaseDados : QString()).filePath(QStringLiteral("ChamadasPendentes.dat"));
}

void TChamadasPendentes::acrescenta(std::unique_ptr<TChamada> Chamada, bool Verifica)
{
    fila_.push_back({std::move(Chamada), Verifica, false});
}

void TChamadasPendentes::Armazena(std::unique_ptr<TChamada> Chamada, bool Verifica)
{
    if (Chamada)
        acrescenta(std::move(Chamada), Verifica);
    if (!turnoOcupado_) {
        turnoOcupado_ = true;
        fimTurno_.start();
        TentaNovamente();
    } else {
        acrescentaDiario();
    }
}

void TChamadasPendentes::ArmazenaBilhete(std::unique_ptr<TChamada> Chamada)
{
    if (!Chamada)
        return;
    acrescenta(std::move(Chamada), true);
    acrescentaDiario();
    if (timer_.isActive())
        return;   // the database is failing: the retry takes it
    if (int(fila_.size()) >= LoteBilhetes)
        TentaNovamente();
    else if (!bilhetes_.isActive())
        bilhetes_.start();
}

void TChamadasPendentes::TentaNovamente()
{
    bilhetes_.stop();
    QStringList falhas;
    size_t feitos = 0;
    bool falhou = false;
    if (!fila_.empty()) {
        if (!BancoAberto()) {
            falhas.append(QStringLiteral("Erro ao acessar o banco de dados.\r\nO banco de dados não está aberto!"));
            falhou = true;
        } else {
            try {
                Transaction t;
                for (; feitos < fila_.size(); ++feitos) {
                    Pendente& p = fila_[feitos];
                    if (p.Verifica && ExisteChamada(*p.Chamada))
                        continue;   // stored before the last exit, or a ticket handed out twice
                    if (ArmazenaChamada(*p.Chamada, falhas, true) == TResultadoArmazenamento::Falhou) {
                        falhou = true;
                        break;
                    }
                }
                if (feitos > 0)
                    t.commit();
            } catch (...) {
                falhas.append(QStringLiteral("Erro ao salvar a chamada.\r\nErro: ")
                              + exceptionMessage(std::current_exception()));
                feitos = 0;
                falhou = true;
            }
        }
    }
    if (feitos > 0) {
        fila_.erase(fila_.begin(), fila_.begin() + std::ptrdiff_t(feitos));
        ConcluiLoteChamadas(falhas);
    }
    if (falhou) {
        // Reported once per outage; the calls wait for the database.
        if (!avisado_)
            AvisaTerminal(falhas.join(QStringLiteral("\r\n"))
                          + QStringLiteral("\r\nA chamada fica guardada e será salva quando o banco voltar."));
        avisado_ = true;
        if (!timer_.isActive())
            timer_.start();
    } else {
        for (const QString& f : falhas)
            AvisaTerminal(f);
        avisado_ = false;
        timer_.stop();
    }
    if (fila_.empty()) {
        if (arquivoExiste_ && !diario_.isEmpty()) {
            if (QFile::remove(diario_) || !QFile::exists(diario_))
                arquivoExiste_ = false;
            else
                avisaDiario(QStringLiteral("não foi possível apagar ") + diario_);
        }
    } else if (feitos > 0) {
        regravaDiario();
    } else {
        acrescentaDiario();
    }
}

void TChamadasPendentes::DefineDiario(const QString& Arquivo)
{
    diario_ = Arquivo;
    arquivoExiste_ = !diario_.isEmpty() && QFile::exists(diario_);
    avisadoDiario_ = false;
    for (Pendente& p : fila_)
        p.NoDiario = false;
    if (arquivoExiste_ && !carregaDiario() && diario_.isEmpty())
        return;
    if (fila_.empty())
        return;
    // Calls of this run that wait already join the file.
    acrescentaDiario();
    if (!timer_.isActive())
        timer_.start();
}

void TChamadasPendentes::Descarta()
{
    fila_.clear();
    timer_.stop();
    fimTurno_.stop();
    bilhetes_.stop();
    turnoOcupado_ = false;
    avisado_ = false;
}

bool TChamadasPendentes::carregaDiario()
{
    QFile f(diario_);
    if (!f.open(QIODevice::ReadOnly)) {
        AvisaTerminal(QStringLiteral("Erro ao ler as chamadas guardadas.\r\nErro: ") + f.errorString());
        diario_.clear();   // never written over unread
        return false;
    }
    QDataStream s(&f);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 assinatura = 0;
    quint16 versao = 0;
    s >> assinatura >> versao;
    std::vector<Pendente> lidas;
    bool cauda = false;   // calls read, then a record cut short (the program ended while writing it)
    bool inteiro = false;
    if (assinatura == AssinaturaDiario && versao == 1) {
        quint32 total = 0;
        s >> total;
        for (quint32 i = 0; i < total && s.status() == QDataStream::Ok; ++i) {
            auto c = std::make_unique<TChamada>();
            LeChamada(s, *c);
            lidas.push_back({std::move(c), true, false});
        }
        inteiro = s.status() == QDataStream::Ok && s.atEnd();
    } else if (assinatura == AssinaturaDiario && versao == VersaoDiario && s.status() == QDataStream::Ok) {
        inteiro = true;
        while (!s.atEnd()) {
            QByteArray r;
            s >> r;
            auto c = std::make_unique<TChamada>();
            const bool lido = LeRegistroChamada(r, *c);
            if (s.status() != QDataStream::Ok || !lido) {
                inteiro = false;
                cauda = !lidas.empty();
                break;
            }
            lidas.push_back({std::move(c), true, true});
        }
    }
    f.close();
    if (!inteiro) {
        // Kept aside for a person to look at; what could be read is stored.
        const bool guardado
            = GuardaDiarioDanificado(diario_, QStringLiteral("Erro ao ler as chamadas guardadas."), cauda);
        if (!cauda) {
            if (!guardado)
                diario_.clear();
            arquivoExiste_ = false;
            return false;
        }
        for (Pendente& p : lidas)
            p.NoDiario = false;
    }
    if (versao != VersaoDiario)
        for (Pendente& p : lidas)
            p.NoDiario = false;
    // Older than any call of this run.
    fila_.insert(fila_.begin(), std::make_move_iterator(lidas.begin()), std::make_move_iterator(lidas.end()));
    if (std::any_of(fila_.begin(), fila_.end(), [](const Pendente& p) { return !p.NoDiario; }))
        regravaDiario();
    return true;
}

void TChamadasPendentes::acrescentaDiario()
{
    if (diario_.isEmpty())
        return;
    QByteArray bloco;
    {
        QDataStream s(&bloco, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_6_0);
        for (const Pendente& p : fila_)
            if (!p.NoDiario)
                s << RegistroChamada(*p.Chamada);
    }
    if (bloco.isEmpty())
        return;
    QFile f(diario_);
    // Written to the system at once: a program killed right after loses nothing.
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Append);
    if (ok && f.size() == 0) {
        QByteArray cabecalho;
        QDataStream s(&cabecalho, QIODevice::WriteOnly);
        escreveCabecalho(s);
        ok = f.write(cabecalho) == cabecalho.size();
    }
    ok = ok && f.write(bloco) == bloco.size() && f.flush();
    if (!ok) {
        // A cut record would hide the ones after it: the file is written anew.
        f.close();
        regravaDiario();
        return;
    }
    arquivoExiste_ = true;
    for (Pendente& p : fila_)
        p.NoDiario = true;
    avisadoDiario_ = false;
}

void TChamadasPendentes::regravaDiario()
{
    if (diario_.isEmpty())
        return;
    QSaveFile f(diario_);
    bool ok = f.open(QIODevice::WriteOnly);
    if (ok) {
        QDataStream s(&f);
        escreveCabecalho(s);
        for (const Pendente& p : fila_)
            s << RegistroChamada(*p.Chamada);
        // A buffered write that fails only when flushed must not replace the file.
        ok = s.status() == QDataStream::Ok && f.flush() && f.commit();
        if (!ok)
            f.cancelWriting();
    }
    if (!ok) {
        avisaDiario(f.errorString().isEmpty() ? QStringLiteral("falha ao gravar ") + diario_ : f.errorString());
        return;
    }
    arquivoExiste_ = true;
    for (Pendente& p : fila_)
        p.NoDiario = true;
    avisadoDiario_ = false;
}

void TChamadasPendentes::avisaDiario(const QString& erro)
{
    if (!avisadoDiario_)
        AvisaTerminal(QStringLiteral("Erro ao guardar as chamadas pendentes.\r\nErro: ") + erro);
    avisadoDiario_ = true;
}
