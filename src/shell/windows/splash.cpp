/*
 * Shows the startup splash window and, after a short timer count, creates, loads and shows the
 * main window. initBranding copies the branding strings into the context, drawSplashImage paints
 * them into a fixed-size pixmap, and Form_Load sets that picture, centres the window, optionally
 * attaches the skin and then starts Timer2. Each tick adds 2 to a counter; at 150 the timer stops,
 * Form1 is created once, passed to onMainWindowCreated, loaded and handed to showMainWindow, and
 * the splash hides while still owning Form1.
 */
#include "shell/windows/splash.h"

#include <QFont>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/failures.h"
#include "shell/mainwindow/form1.h"
#include "shell/skin/skin.h"
#include "shell/windowregistry.h"
#include "workspace/context.h"

namespace tarnwick {

namespace {
// The version resource of the program.
const char *const kVersionProductName = "Tarnwick";
const char *const kVersionCompanyName = "Brindlecote";
const char *const kVersionComments = "www.brindlecote.example/tarnwick";

constexpr int kSplashWidth = 460;
constexpr int kSplashHeight = 270;
// The counter starts at 0 and steps by 2, so it reaches 150 exactly, on the 75th tick.
constexpr int kTicksUntilMain = 150;  // the counter grows by 2 a tick: 75 ticks
} // namespace

ProgramVersion programVersion()
{
    return {TARNWICK_VERSION_MAJOR, TARNWICK_VERSION_MINOR, TARNWICK_VERSION_PATCH};
}

QString programVersionText()
{
    const ProgramVersion v = programVersion();
    // Only major and minor appear in the text; the patch number is dropped.
    return QString::number(v.major) + QLatin1Char('.') + QString::number(v.minor);
}

QString programCompanyName()
{
    return QString::fromLatin1(kVersionCompanyName);
}

void initBranding(AppContext &ctx)
{
    ctx.strProductName = QString::fromLatin1(kVersionProductName);
    ctx.strCompanyName = QString::fromLatin1(kVersionCompanyName);
    ctx.strWebsiteURL = QString::fromLatin1(kVersionComments);
    // Skinning is switched on every time branding is set up, so Form_Load's skin branch runs
    // unless something clears the flag afterwards.
    ctx.bSkin = true;
}

QPixmap drawSplashImage(const AppContext &ctx)
{
    QPixmap pix(kSplashWidth, kSplashHeight);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QRectF area(0, 0, kSplashWidth, kSplashHeight);
    QLinearGradient g(area.topLeft(), area.bottomRight());
    g.setColorAt(0.0, QColor(0x2b, 0x6a, 0x96));
    g.setColorAt(1.0, QColor(0x17, 0x38, 0x4f));
    p.fillRect(area, g);

    // A faint wave along the foot.
    QPainterPath wave;
    wave.moveTo(0, kSplashHeight - 70);
    wave.cubicTo(kSplashWidth * 0.3, kSplashHeight - 110, kSplashWidth * 0.6, kSplashHeight - 30, kSplashWidth,
                 kSplashHeight - 80);
    wave.lineTo(kSplashWidth, kSplashHeight);
    wave.lineTo(0, kSplashHeight);
    wave.closeSubpath();
    p.fillPath(wave, QColor(255, 255, 255, 22));

    const QImage icon = iconGroupImage(QStringLiteral("AAA"), 96);
    p.drawImage(QPointF(34, 52), icon);

    // An empty product name falls back to a fixed title, so the title line is never blank.
    const QString product = ctx.strProductName.isEmpty() ? QStringLiteral("Tarnwick") : ctx.strProductName;
    QFont title = p.font();
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(150, 50, kSplashWidth - 170, 52), Qt::AlignLeft | Qt::AlignVCenter, product);

    QFont sub = p.font();
    sub.setPixelSize(15);
    sub.setBold(false);
    p.setFont(sub);
    p.setPen(QColor(0xd4, 0xe6, 0xf3));
    // The company line is left out when the name is empty, while the version line keeps its fixed
    // place below it.
    if (!ctx.strCompanyName.isEmpty())
        p.drawText(QRectF(152, 104, kSplashWidth - 170, 22), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("by ") + ctx.strCompanyName);
    p.drawText(QRectF(152, 128, kSplashWidth - 170, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Version ") + programVersionText());

    QFont small = p.font();
    small.setPixelSize(12);
    p.setFont(small);
    p.setPen(QColor(0xbf, 0xd6, 0xe8));
    p.drawText(QRectF(20, kSplashHeight - 34, kSplashWidth - 40, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Loading\u2026"));
    p.drawText(QRectF(20, kSplashHeight - 34, kSplashWidth - 40, 20), Qt::AlignRight | Qt::AlignVCenter,
               ctx.strWebsiteURL);
    p.end();
    return pix;
}

frmSplash::frmSplash(AppContext &ctx, WindowRegistry &windows, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_ctx(ctx)
    , m_windows(windows)
{
    setObjectName(QStringLiteral("frmSplash"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(kSplashWidth, kSplashHeight);
    layout->addWidget(Image1);
    setFixedSize(kSplashWidth, kSplashHeight);

    skn = SkinControl::fromResources();

    Timer2 = new QTimer(this);
    // The ticks run 2 ms apart with a precise timer type, so the nominal wait is 75 × 2 = 150 ms.
    Timer2->setInterval(2);
    Timer2->setTimerType(Qt::PreciseTimer);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });

    // By default the main window is simply shown; callers may replace this hook.
    showMainWindow = [](Form1 &form) { form.show(); };
    m_windows.frmSplash = this;
}

frmSplash::~frmSplash() = default;

void frmSplash::Form_Load()
{
    // Branding must be set before drawing, because the picture and the accessible name both read
    // the context's strings.
    initBranding(m_ctx);
    Image1->setPixmap(drawSplashImage(m_ctx));
    // The picture is all the window shows: read out what it says.
    Image1->setAccessibleName(m_ctx.strProductName + QStringLiteral(" by ") + m_ctx.strCompanyName
                              + QStringLiteral(", Version ") + programVersionText()
                              + QStringLiteral(", Loading\u2026"));
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    if (m_ctx.bSkin) {
        m_windows.objSkin = skn;
        applySkin(m_ctx, m_windows, this);
        // The skin helper is created once and kept in the registry for reuse. Any failure while
        // attaching or starting it is ignored, so the splash continues unskinned by it.
        ignoringFailures([this] {
            if (!m_windows.objSkinHelper)
                m_windows.objSkinHelper = std::make_shared<SkinHelper>();
            m_windows.objSkinHelper->attach(skn->underlyingObject());
            m_windows.objSkinHelper->start();
        });
    }
    Timer2->start();
}

void frmSplash::Timer2_Timer()
{
    m_ticks += 2;
    // The equality test fires once; later ticks cannot come because the timer is stopped here.
    if (m_ticks != kTicksUntilMain)
        return;
    Timer2->stop();
    if (!m_form1) {
        m_form1 = std::make_unique<Form1>(m_ctx, m_windows);
        // The creation hook sees the window before Form_Load runs.
        if (onMainWindowCreated)
            onMainWindowCreated(*m_form1);
        m_form1->Form_Load();
    }
    if (showMainWindow)
        showMainWindow(*m_form1);
    // Hiding rather than closing keeps this object, and with it the unique_ptr that owns Form1,
    // alive.
    hide();
}

} // namespace tarnwick
