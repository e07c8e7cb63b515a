#pragma once
#include <QByteArray>
#include <QHostAddress>

#include <deque>
#include <list>
#include <set>
#include <unordered_map>
#include <utility>

// The station datagrams read and waiting to be handled, in the order they
// came, within a ceiling (and a lower one for the senders not known). When
// the queue is full, what goes is the newest datagram of the sender that
// holds the most of those waiting (the arriving one when that is its
// sender): a station that sends little keeps its place however many others
// flood and however slowly the queue is handled.
class TFilaEstacoes {
public:
    struct Datagrama {
        QByteArray Dados;
        QHostAddress Remetente;
        bool Conhecido = false;     // a known station's when it was read
    };

    // Maximo datagrams wait, at most MaximoOutros of them from senders not known.
    TFilaEstacoes(int Maximo, int MaximoOutros) : maximo_(Maximo), maximoOutros_(MaximoOutros) {}

    // Queues D; answers how many datagrams were given up for it (0, or 1:
    // D itself or a waiting one of another sender).
    int Adiciona(Datagrama D);
    bool Vazia() const { return itens_.empty(); }
    qsizetype Tamanho() const { return qsizetype(itens_.size()); }
    qsizetype Outros() const { return outros_; }
    // The oldest waiting; the queue must not be empty.
    Datagrama Retira();
    void Limpa();

private:
    // A sender: its address, and whether it was known (counted apart, since
    // the senders not known share their own ceiling).
    using Chave = quint64;
    struct Item {
        Datagrama D;
        Chave Remetente;
    };
    using Posicao = std::list<Item>::iterator;
    // Senders by how many they hold; the last is the one that holds the most
    // (of equals, one not known before a known one).
    using PorQuantidade = std::set<std::pair<size_t, Chave>>;

    static Chave chave(const Datagrama& D);
    static bool conhecido(Chave C) { return (C >> 32) == 0; }
    size_t quantos(Chave C) const;
    void mudaQuantidade(Chave C, size_t Antes);
    // Gives up the newest of whoever holds the most in Grupo, unless that is
    // the sender of the arriving datagram: true when one went.
    bool cedeDoMaior(const PorQuantidade& Grupo, Chave Chegando);

    int maximo_;
    int maximoOutros_;
    std::list<Item> itens_;
    std::unordered_map<Chave, std::deque<Posicao>> remetentes_;
    PorQuantidade todos_;
    PorQuantidade naoConhecidos_;
    qsizetype outros_ = 0;
};
