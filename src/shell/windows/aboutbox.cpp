/*
 * Builds a fixed-size About window. A 64-pixel program icon spans the left column, the product
 * name is shown large and bold, and three caption/value rows hold the company, version and
 * website. The constructor leaves every value empty; Form_Load fills them from the application
 * context and then applies the skin.
 */
#include "shell/windows/aboutbox.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>

#include "shell/skin/skin.h"
#include "shell/windows/controls.h"
#include "shell/windows/modeless.h"
#include "shell/windows/splash.h"
#include "workspace/context.h"

namespace tarnwick {

frmAbout::frmAbout(AppContext &ctx, WindowRegistry &windows, QWidget *parent)
    : QWidget(parent, kOwnedWindow | Qt::MSWindowsFixedSizeDialogHint)
    , m_ctx(ctx)
    , m_windows(windows)
{
    setObjectName(QStringLiteral("frmAbout"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(12);

    Picture1 = makeLabel(QString(), QStringLiteral("Picture1"), this);
    // The icon spans grid rows 0 to 3 in column 0, beside the title and the three rows.
    Picture1->setPixmap(QPixmap::fromImage(iconGroupImage(QStringLiteral("AAA"), 64)));
    Picture1->setFixedSize(72, 72);
    Picture1->setAlignment(Qt::AlignCenter);
    markPictureBox(Picture1);
    Picture1->setAccessibleName(QStringLiteral("Program icon"));
    grid->addWidget(Picture1, 0, 0, 4, 1, Qt::AlignTop);

    Label1 = makeLabel(QString(), QStringLiteral("Label1"), this);
    QFont big = Label1->font();
    // Scales the label's current size by 1.6, so a 9-point font becomes 14.4 points.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    Label1->setFont(big);
    grid->addWidget(Label1, 0, 1, 1, 2);

    // Each entry pairs a caption with the member that receives its value label. The loop writes
    // the new label through that pointer, which fills lblCompany, lblVersion and lblWebsite.
    const struct {
        const char *caption;
        const char *name;
        QLabel **value;
        const char *valueName;
    } rows[] = {
        {"Owned By:", "lblOwnedBy", &lblCompany, "lblCompany"},
        {"Version:", "lblVersionCaption", &lblVersion, "lblVersion"},
        {"Website:", "lblWebsiteCaption", &lblWebsite, "lblWebsite"},
    };
    int r = 1;
    for (const auto &row : rows) {
        grid->addWidget(makeLabel(QString::fromLatin1(row.caption), QString::fromLatin1(row.name), this), r, 1);
        *row.value = makeLabel(QString(), QString::fromLatin1(row.valueName), this);
        (*row.value)->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(*row.value, r, 2);
        ++r;
    }
    // Only the value column stretches, so long values take the spare width.
    grid->setColumnStretch(2, 1);
    setMinimumWidth(360);
}

void frmAbout::Form_Load()
{
    setWindowTitle(QStringLiteral("About ") + m_ctx.strProductName);
    Label1->setText(m_ctx.strProductName);
    lblCompany->setText(m_ctx.strCompanyName);
    lblVersion->setText(programVersionText());
    lblWebsite->setText(m_ctx.strWebsiteURL);
    skinWindow(m_ctx, m_windows, this);
}

} // namespace tarnwick
