#include "ImpressoraCheque.h"

#include "FuncoesGerais.h"

#include "text/TextoImpressora.h"
#include <QSerialPort>
#include <QThread>
#include <QtGlobal>

namespace {

const char ESC = '\x1B';
const char FS = '\x1C';
const char STX = '\x02';
const char ETX = '\x03';
const char CR = '\r';

QByteArray b(std::initializer_list<char> bytes) { return QByteArray(bytes.begin(), int(bytes.size())); }
QByteArray b(char c, const char *texto) { return QByteArray(1, c) + QByteArray(texto); }

// One line per model.
const ComandosImpressoraCheque Modelos[] = {
    // Bematech: ESC-prefixed field commands ended by CR
    {'B', "Bematech", b(ESC, "?"), b(ESC, "P"), b(ESC, "B"), b(ESC, "V"), b(ESC, "D"), b(ESC, "F"), b(ESC, "C"),
     b(ESC, "I"), QByteArray(1, CR), true, 14},
    // Chronos: FS-prefixed numbered fields ended by CR
    {'C', "Chronos", b(FS, "S"), b(FS, "1"), b(FS, "01"), b(FS, "02"), b(FS, "03"), b(FS, "04"), b(FS, "05"),
     b(FS, "PR"), QByteArray(1, CR), false, 12},
    // Schalter: framed STX ... ETX
    {'H', "Schalter", b({STX, 'S', ETX}), b({STX, 'O', 'K', ETX}), b(STX, "B"), b(STX, "V"), b(STX, "D"), b(STX, "N"),
     b(STX, "L"), b(STX, "P"), QByteArray(1, ETX), true, 12},
    // Perto: ESC '&' field commands ended by CR
    {'P', "Perto", b(ESC, "&S"), b(ESC, "&1"), b(ESC, "&B"), b(ESC, "&V"), b(ESC, "&D"), b(ESC, "&F"), b(ESC, "&C"),
     b(ESC, "&I"), QByteArray(1, CR), true, 12},
    // Sotomaq: ESC-prefixed lower-case commands ended by CR
    {'S', "Sotomaq", b(ESC, "s"), b(ESC, "p"), b(ESC, "b"), b(ESC, "v"), b(ESC, "d"), b(ESC, "f"), b(ESC, "c"),
     b(ESC, "i"), QByteArray(1, CR), false, 14},
};

// A text as the printer receives it: without accents, in capitals, and with
// no control character (a CR or an ESC in a payee would start a command of
// its own): the printer filter drops them.
QByteArray textoImpressora(const QString &t)
{
    return RemoverAcentos(CampoImpressora(t)).toUpper().trimmed().toLatin1();
}

FabricaImpressoraCheque &fabrica()
{
    static FabricaImpressoraCheque f;
    return f;
}

class ImpressoraChequeSerial final : public ImpressoraCheque {
public:
    explicit ImpressoraChequeSerial(const ComandosImpressoraCheque &c) : m_c(c) {}
    ~ImpressoraChequeSerial() override { Desativar(); }

    QString Modelo() const override { return QString::fromLatin1(m_c.nome); }

    bool Ativar(const QString &porta, QString *erro) override
    {
        Desativar();
        m_porta = std::make_unique<QSerialPort>();
        m_porta->setPortName(DispositivoDaPorta(porta));
        if (!m_porta->open(QIODevice::ReadWrite)) {
            if (erro) *erro = m_porta->errorString();
            m_porta.reset();
            return false;
        }
        m_porta->setBaudRate(QSerialPort::Baud9600);
        m_porta->setDataBits(QSerialPort::Data8);
        m_porta->setParity(QSerialPort::NoParity);
        m_porta->setStopBits(QSerialPort::OneStop);
        m_porta->setFlowControl(QSerialPort::NoFlowControl);
        m_porta->clear();
        return true;
    }

    bool Ativa() const override { return m_porta && m_porta->isOpen(); }

    bool ChequePosicionado() override
    {
        if (!Ativa()) return false;
        m_porta->readAll();
        if (!escrever(m_c.situacao)) return false;
        QByteArray resposta;
        // the answer arrives within two seconds or the cheque is taken as not in place
        for (int i = 0; i < 20 && resposta.size() < m_c.posicionado.size(); ++i) {
            if (m_porta->waitForReadyRead(100)) resposta += m_porta->readAll();
        }
        return resposta.startsWith(m_c.posicionado);
    }

    bool ImprimirCheque(const DadosCheque &d) override
    {
        // a cheque of no value or of a negative one is never sent
        return Ativa() && d.valor > Currency() && escrever(MontarComandosCheque(m_c, d));
    }

    void Desativar() override
    {
        if (m_porta) {
            if (m_porta->isOpen()) {
                m_porta->flush();
                m_porta->close();
            }
            m_porta.reset();
        }
    }

private:
    bool escrever(const QByteArray &bytes)
    {
        if (m_porta->write(bytes) != bytes.size()) return false;
        while (m_porta->bytesToWrite() > 0)
            if (!m_porta->waitForBytesWritten(1000)) return false;
        return true;
    }

    const ComandosImpressoraCheque &m_c;
    std::unique_ptr<QSerialPort> m_porta;
};

}  // namespace

const ComandosImpressoraCheque *ComandosDoModelo(QChar modelo)
{
    for (const auto &m : Modelos)
        if (QChar::fromLatin1(m.modelo) == modelo.toUpper()) return &m;
    return nullptr;
}

QByteArray MontarComandosCheque(const ComandosImpressoraCheque &c, const DadosCheque &d)
{
    QByteArray r;
    r += c.banco + textoImpressora(d.banco).rightJustified(3, '0') + c.fim;
    const qint64 centavos = d.valor.cents();
    r += c.valor + QByteArray::number(centavos).rightJustified(c.digitosValor, '0') + c.fim;
    r += c.data + d.data.toString(c.anoCom4Digitos ? QStringLiteral("ddMMyyyy") : QStringLiteral("ddMMyy")).toLatin1() + c.fim;
    r += c.favorecido + textoImpressora(d.favorecido) + c.fim;
    r += c.cidade + textoImpressora(d.cidade) + c.fim;
    r += c.imprimir + c.fim;
    return r;
}

QString DispositivoDaPorta(const QString &porta)
{
    const QString p = porta.trimmed().toUpper();
    if (!p.startsWith(QLatin1String("COM"))) return porta;
    const QByteArray ambiente = qgetenv(("ORVANEL_" + p).toLatin1().constData());
    if (!ambiente.isEmpty()) return QString::fromLocal8Bit(ambiente);
    bool ok = false;
    const int n = p.mid(3).toInt(&ok);
    return ok && n > 0 ? QStringLiteral("/dev/ttyS%1").arg(n - 1) : porta;
}

std::unique_ptr<ImpressoraCheque> CriarImpressoraCheque(QChar modelo)
{
    if (fabrica()) return fabrica()(modelo);
    const ComandosImpressoraCheque *c = ComandosDoModelo(modelo);
    if (!c) return nullptr;
    return std::make_unique<ImpressoraChequeSerial>(*c);
}

void DefinirFabricaImpressoraCheque(FabricaImpressoraCheque f) { fabrica() = std::move(f); }
