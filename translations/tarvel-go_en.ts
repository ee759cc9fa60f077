<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>TAboutForm</name>
    <message>
        <source>启动时显示本窗口</source>
        <translation>Show this window at start</translation>
    </message>
    <message>
        <source>感谢您使用《Tarvel围棋》软件。

如果您发现测试版软件出错或有不妥之处，
请来信告诉我，我会第一时间给您回复。

</source>
        <translation>Thank you for using Tarvel Go.

If you find a fault in this beta,
please write to me;
I will answer at once.

</translation>
    </message>
    <message>
        <source>关于Tarvel</source>
        <translation>About Tarvel</translation>
    </message>
    <message>
        <source>Tarvel围棋</source>
        <translation>Tarvel Go</translation>
    </message>
    <message>
        <source>0.99 测试版</source>
        <translation>0.99 beta</translation>
    </message>
    <message>
        <source>更新主页：</source>
        <translation>Web:</translation>
    </message>
    <message>
        <source>点这里访问Tarvel围棋天地</source>
        <translation>Visit the Tarvel Go site</translation>
    </message>
    <message>
        <source>或：</source>
        <translation>or:</translation>
    </message>
    <message>
        <source>联系邮箱：</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <source>点这里给我来信</source>
        <translation>Write to me</translation>
    </message>
    <message>
        <source>确  定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Tarvel围棋 Linux 版，Tarvel Go 项目出品</source>
        <translation>Tarvel Go for Linux, by the Tarvel Go project</translation>
    </message>
    <message>
        <source>点这里访问Tarvel Go项目的主页</source>
        <translation>Visit the Tarvel Go project&apos;s home page</translation>
    </message>
    <message>
        <source>本软件可以自由复制和使用。
祝您下棋愉快！</source>
        <translation>Free to copy and to use.
Enjoy your games!</translation>
    </message>
</context>
<context>
    <name>TChallengeDialog</name>
    <message>
        <source>对局设定</source>
        <translation>Game setup</translation>
    </message>
    <message>
        <source>执白</source>
        <translation>White</translation>
    </message>
    <message>
        <source>执黑</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>我方：</source>
        <translation>I play:</translation>
    </message>
    <message>
        <source>不让子</source>
        <translation>No handicap</translation>
    </message>
    <message>
        <source>黑先放%1子</source>
        <translation>%1 stones for Black</translation>
    </message>
    <message>
        <source>让子：</source>
        <translation>Handicap:</translation>
    </message>
    <message>
        <source>贴目：</source>
        <translation>Komi:</translation>
    </message>
    <message>
        <source>限时</source>
        <translation>Time limit</translation>
    </message>
    <message>
        <source> 分钟</source>
        <translation> min</translation>
    </message>
    <message>
        <source>基本时间：</source>
        <translation>Main time:</translation>
    </message>
    <message>
        <source> 秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>读秒：</source>
        <translation>Byo-yomi:</translation>
    </message>
    <message>
        <source> 次</source>
        <translation> times</translation>
    </message>
    <message>
        <source>读秒次数：</source>
        <translation>Periods:</translation>
    </message>
    <message>
        <source>提出</source>
        <translation>Propose</translation>
    </message>
    <message>
        <source>按原设定</source>
        <translation>Keep setup</translation>
    </message>
    <message>
        <source>棋盘：</source>
        <translation>Board:</translation>
    </message>
</context>
<context>
    <name>TCommentPane</name>
    <message>
        <source>本手名称</source>
        <translation>Name of this move</translation>
    </message>
    <message>
        <source>注释</source>
        <translation>Comment</translation>
    </message>
</context>
<context>
    <name>TEditSgfInfo</name>
    <message>
        <source>棋谱信息</source>
        <translation>Game info</translation>
    </message>
    <message>
        <source>赛  事：</source>
        <translation>Event:</translation>
    </message>
    <message>
        <source>地  点：</source>
        <translation>Place:</translation>
    </message>
    <message>
        <source>执  黑：</source>
        <translation>Black:</translation>
    </message>
    <message>
        <source>执  白：</source>
        <translation>White:</translation>
    </message>
    <message>
        <source>黑段位：</source>
        <translation>B rank:</translation>
    </message>
    <message>
        <source>白段位：</source>
        <translation>W rank:</translation>
    </message>
    <message>
        <source>黑用时：</source>
        <translation>B time:</translation>
    </message>
    <message>
        <source>白用时：</source>
        <translation>W time:</translation>
    </message>
    <message>
        <source>落子数：</source>
        <translation>Moves:</translation>
    </message>
    <message>
        <source>结  果：</source>
        <translation>Result:</translation>
    </message>
    <message>
        <source>日  期：</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>时  间：</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>局  数：</source>
        <translation>Round:</translation>
    </message>
    <message>
        <source>贴  目：</source>
        <translation>Komi:</translation>
    </message>
    <message>
        <source>来  源：</source>
        <translation>Source:</translation>
    </message>
    <message>
        <source>用户名：</source>
        <translation>User:</translation>
    </message>
    <message>
        <source>确  定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取  消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TEngineForm</name>
    <message>
        <source>人机对战</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>电脑引擎：</source>
        <translation>Engine:</translation>
    </message>
    <message>
        <source>其他引擎（命令行）</source>
        <translation>Other engine (command line)</translation>
    </message>
    <message>
        <source>命 令 行：</source>
        <translation>Command:</translation>
    </message>
    <message>
        <source>程序 --参数 ...</source>
        <translation>program --options ...</translation>
    </message>
    <message>
        <source>棋  力：</source>
        <translation>Strength:</translation>
    </message>
    <message>
        <source>级别 </source>
        <translation>Level </translation>
    </message>
    <message>
        <source>你  执：</source>
        <translation>You play:</translation>
    </message>
    <message>
        <source>执黑</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>执白</source>
        <translation>White</translation>
    </message>
    <message>
        <source>让  子：</source>
        <translation>Handicap:</translation>
    </message>
    <message>
        <source>不让子</source>
        <translation>No handicap</translation>
    </message>
    <message>
        <source>让%1子</source>
        <translation>%1 stones</translation>
    </message>
    <message>
        <source>贴  目：</source>
        <translation>Komi:</translation>
    </message>
    <message>
        <source>限  时：</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source> 秒/步</source>
        <translation> s/move</translation>
    </message>
    <message>
        <source>你的名字：</source>
        <translation>Your name:</translation>
    </message>
    <message>
        <source>确  定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取  消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>棋  盘：</source>
        <translation>Board:</translation>
    </message>
</context>
<context>
    <name>TEngineGame</name>
    <message>
        <source>正在启动电脑引擎…</source>
        <translation>Starting the engine…</translation>
    </message>
    <message>
        <source>电脑思考中…</source>
        <translation>The computer is thinking…</translation>
    </message>
    <message>
        <source>电脑停一手</source>
        <translation>The computer passes</translation>
    </message>
    <message>
        <source>电脑思考中…（落子后悔棋）</source>
        <translation>The computer is thinking… (undo after its move)</translation>
    </message>
    <message>
        <source>电脑已标出死棋，点击棋盘可以再清除。</source>
        <translation>The computer has marked the dead stones; click the board to remove more.</translation>
    </message>
    <message>
        <source>点击棋盘上的死棋，可以清除。</source>
        <translation>Click the dead stones on the board to remove them.</translation>
    </message>
    <message>
        <source>电脑引擎不会让子（没有 fixed_handicap 和 set_free_handicap 命令）</source>
        <translation>The engine cannot place handicap stones (it has neither fixed_handicap nor set_free_handicap)</translation>
    </message>
    <message>
        <source>电脑引擎拒绝了命令“%1”：%2</source>
        <translation>The engine refused the command &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>电脑引擎的落子 %1 棋盘不接受（该点已有棋子、禁着或不是它下）</source>
        <translation>The engine&apos;s move %1 is not accepted by the board (the point is taken, the move is forbidden, or it is not the engine&apos;s turn)</translation>
    </message>
    <message>
        <source>电脑引擎出错，对局停止：
%1</source>
        <translation>The engine failed and the game stopped:
%1</translation>
    </message>
    <message>
        <source>请先安装 GNU Go（Debian 的 gnugo 软件包），或在“人机对战”中给出另一个引擎的命令行。</source>
        <translation>Please install GNU Go first (the Debian package gnugo), or give the command line of another engine under &quot;Computer&quot;.</translation>
    </message>
</context>
<context>
    <name>TEngineMatch</name>
    <message>
        <source>人机对战</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>停一手</source>
        <translation>Pass</translation>
    </message>
    <message>
        <source>悔棋</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>认输</source>
        <translation>Resign</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>离开</source>
        <translation>Leave</translation>
    </message>
    <message>
        <source>电脑认输，你赢了。</source>
        <translation>The computer resigns. You win.</translation>
    </message>
    <message>
        <source>确定认输吗？</source>
        <translation>Do you really want to resign?</translation>
    </message>
</context>
<context>
    <name>TErrorReport</name>
    <message>
        <source>打开: 数据库文件未发现</source>
        <translation>Open: database file not found</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>System default</translation>
    </message>
    <message>
        <source>界面语言将在下次启动本程序时改变。</source>
        <translation>The interface language changes the next time the program starts.</translation>
    </message>
    <message>
        <source> 秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>自动复盘每一手的间隔（0.2～10秒）</source>
        <translation>Seconds between moves of the automatic review (0.2 to 10)</translation>
    </message>
    <message>
        <source>棋谱文件(*.sgf;*.mgt)|*.sgf;*.mgt|所有文件(*.*)|*.*</source>
        <translation>Game records(*.sgf;*.mgt)|*.sgf;*.mgt|All files(*.*)|*.*</translation>
    </message>
    <message>
        <source>棋谱文件(*.sgf)|*.sgf|所有文件(*.*)|*.*</source>
        <translation>Game records(*.sgf)|*.sgf|All files(*.*)|*.*</translation>
    </message>
    <message>
        <source>BMP图像文件(*.bmp)|*.bmp|PNG图像文件(*.png)|*.png|所有文件(*.*)|*.*</source>
        <translation>BMP images(*.bmp)|*.bmp|PNG images(*.png)|*.png|All files(*.*)|*.*</translation>
    </message>
    <message>
        <source>新游戏</source>
        <translation>New game</translation>
    </message>
    <message>
        <source>读文件</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>悔棋</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>复盘</source>
        <translation>Review</translation>
    </message>
    <message>
        <source>计算结果</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>存入棋谱库</source>
        <translation>To library</translation>
    </message>
    <message>
        <source>棋谱库</source>
        <translation>Library</translation>
    </message>
    <message>
        <source>网络对战</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>人机对战</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>上一手</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>下一手</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>结束</source>
        <translation>End</translation>
    </message>
    <message>
        <source>到</source>
        <translation>Go</translation>
    </message>
    <message>
        <source>自动复盘</source>
        <translation>Auto replay</translation>
    </message>
    <message>
        <source>计算</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>取消清除</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>棋谱信息</source>
        <translation>Game info</translation>
    </message>
    <message>
        <source>存图像</source>
        <translation>Save image</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>落子闪烁</source>
        <translation>Flash</translation>
    </message>
    <message>
        <source>显示序号</source>
        <translation>Numbers</translation>
    </message>
    <message>
        <source>Tarvel 0.99 测试版</source>
        <translation>Tarvel 0.99 beta</translation>
    </message>
    <message>
        <source>当前棋谱已改动，是否保存？</source>
        <translation>The game has changed. Save it?</translation>
    </message>
    <message>
        <source>棋谱文件 %1 已改动，是否保存？</source>
        <translation>The game record %1 has changed. Save it?</translation>
    </message>
    <message>
        <source>保存文件</source>
        <translation>Save file</translation>
    </message>
    <message>
        <source>%1 [%2]  %3于%4</source>
        <translation>%1 [%2]  %3 at %4</translation>
    </message>
    <message>
        <source>该棋谱文件含有无法识别的文字（已显示为“?”），保存会丢失这些文字。是否另存为新文件？</source>
        <translation>This game record holds text that could not be read (shown as “?”); saving would lose it. Save as a new file instead?</translation>
    </message>
    <message>
        <source>点击棋盘上的死棋，可以清除。</source>
        <translation>Click the dead stones on the board to remove them.</translation>
    </message>
    <message>
        <source>对局结束 %1（黑%2 白%3 未定%4）</source>
        <translation>Game over %1 (Black %2, White %3, undecided %4)</translation>
    </message>
    <message>
        <source>按棋盘现在的大小（%1×%2）保存图像吗？
选“否”按%3×%4保存。</source>
        <translation>Save the image at the board&apos;s present size (%1×%2)?
Choose “No” to save it at %3×%4.</translation>
    </message>
    <message numerus="yes">
        <source>已下%1手</source>
        <translation>
            <numerusform>%1 move played</numerusform>
            <numerusform>%1 moves played</numerusform>
        </translation>
    </message>
    <message>
        <source>游戏中...</source>
        <translation>Playing...</translation>
    </message>
    <message>
        <source>复盘中...</source>
        <translation>Reviewing...</translation>
    </message>
    <message>
        <source>计算中...</source>
        <translation>Counting...</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1 中有不能下的着手，已略去：%2 等 %3 处</source>
        <translation>%1 holds moves that cannot be played; they were left out: %2 and others, %3 in all</translation>
    </message>
    <message>
        <source>%1 中有不能下的着手，已略去：%2</source>
        <translation>%1 holds moves that cannot be played; they were left out: %2</translation>
    </message>
    <message>
        <source>棋谱有错</source>
        <translation>Error in game record</translation>
    </message>
    <message>
        <source>Tarvel围棋 0.99 测试版</source>
        <translation>Tarvel Go 0.99 beta</translation>
    </message>
    <message>
        <source>上一手 (←，滚轮向上；PageUp 后退十手，Home 第一手)</source>
        <translation>Previous move (←, wheel up; PageUp back ten moves, Home first move)</translation>
    </message>
    <message>
        <source>结束 (End，Esc)</source>
        <translation>End (End, Esc)</translation>
    </message>
    <message>
        <source>自动复盘 (空格键)</source>
        <translation>Auto replay (Space)</translation>
    </message>
    <message>
        <source>结束 (Esc)</source>
        <translation>Done (Esc)</translation>
    </message>
    <message>
        <source>%1
右键：最近打开的文件</source>
        <translation>%1
Right-click: recent files</translation>
    </message>
    <message>
        <source>标记最后一手</source>
        <translation>Mark last move</translation>
    </message>
    <message>
        <source>简单棋子</source>
        <translation>Plain stones</translation>
    </message>
    <message>
        <source>精细棋子</source>
        <translation>Shaded stones</translation>
    </message>
    <message>
        <source>(没有最近打开的文件)</source>
        <translation>(no recent files)</translation>
    </message>
    <message>
        <source>文件 %1 已不存在，已从最近打开的文件中删除。</source>
        <translation>The file %1 no longer exists; it was removed from the recent files.</translation>
    </message>
    <message>
        <source>一次只能打开一个文件，打开的是第一个：%1</source>
        <translation>Only one file can be opened at a time; the first was opened: %1</translation>
    </message>
    <message>
        <source>结束</source>
        <comment>leaves counting</comment>
        <translation>Done</translation>
    </message>
    <message>
        <source>挑战</source>
        <translation>Challenge</translation>
    </message>
    <message>
        <source>擂主</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>断线</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>该你下...</source>
        <translation>Your move...</translation>
    </message>
    <message>
        <source>该对方下...</source>
        <translation>Opponent&apos;s move...</translation>
    </message>
    <message>
        <source>对方的程序不支持此功能</source>
        <translation>The opponent&apos;s program does not support this</translation>
    </message>
    <message>
        <source>白</source>
        <translation>White</translation>
    </message>
    <message>
        <source>黑</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>离开</source>
        <translation>Leave</translation>
    </message>
    <message>
        <source>本机IP地址：</source>
        <translation>Local IP:</translation>
    </message>
    <message>
        <source>IP地址：</source>
        <translation>IP address:</translation>
    </message>
    <message>
        <source>IPv4 或 IPv6 地址、主机名，可加 :端口，如 [fe80::1]:800</source>
        <translation>IPv4 or IPv6 address or host name, optionally with :port, such as [fe80::1]:800</translation>
    </message>
    <message>
        <source>端口：</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>信息窗口：</source>
        <translation>Messages:</translation>
    </message>
    <message>
        <source>对方落子时声音提醒</source>
        <translation>Sound on opponent&apos;s move</translation>
    </message>
    <message>
        <source>停一手</source>
        <translation>Pass</translation>
    </message>
    <message>
        <source>认输</source>
        <translation>Resign</translation>
    </message>
    <message>
        <source>确实要认输吗？</source>
        <translation>Do you really want to resign?</translation>
    </message>
    <message>
        <source>&lt;span style=&quot;color:#707070&quot;&gt;【%1】&lt;/span&gt;</source>
        <translation>&lt;span style=&quot;color:#707070&quot;&gt;[%1]&lt;/span&gt;</translation>
    </message>
    <message>
        <source>同意</source>
        <translation>Agree</translation>
    </message>
    <message>
        <source>已断线，对局结束</source>
        <translation>Disconnected; the game is over</translation>
    </message>
    <message>
        <source>对局结束：%1</source>
        <translation>Game over: %1</translation>
    </message>
    <message>
        <source>计算中：点选死子</source>
        <translation>Counting: click the dead stones</translation>
    </message>
    <message>
        <source>等待答复...</source>
        <translation>Waiting for an answer...</translation>
    </message>
    <message>
        <source>对方请求悔棋，同意吗？</source>
        <translation>Your opponent asks to undo a move. Agree?</translation>
    </message>
    <message>
        <source>对方请求计算胜负，同意吗？</source>
        <translation>Your opponent asks to count the score. Agree?</translation>
    </message>
    <message>
        <source>对方执黑</source>
        <translation>your opponent plays Black</translation>
    </message>
    <message>
        <source>对方执白</source>
        <translation>your opponent plays White</translation>
    </message>
    <message>
        <source>对方提出对局设定：%1，黑先放%2子，贴%3目，基本时间%4分钟，读秒%5秒×%6次。同意吗？</source>
        <translation>Your opponent proposes: %1, Black places %2 handicap stones, komi %3, main time %4 minutes, byo-yomi %5 seconds × %6. Agree?</translation>
    </message>
    <message>
        <source>对方提出对局设定：%1，黑先放%2子，贴%3目。同意吗？</source>
        <translation>Your opponent proposes: %1, Black places %2 handicap stones, komi %3. Agree?</translation>
    </message>
    <message>
        <source>对方提出对局设定：%1，贴%2目，基本时间%3分钟，读秒%4秒×%5次。同意吗？</source>
        <translation>Your opponent proposes: %1, komi %2, main time %3 minutes, byo-yomi %4 seconds × %5. Agree?</translation>
    </message>
    <message>
        <source>对方提出对局设定：%1，贴%2目。同意吗？</source>
        <translation>Your opponent proposes: %1, komi %2. Agree?</translation>
    </message>
    <message>
        <source>对局设定</source>
        <translation>Game setup</translation>
    </message>
    <message>
        <source>端口 %1 不在 1 到 65535 之间</source>
        <translation>Port %1 is not between 1 and 65535</translation>
    </message>
    <message>
        <source>正在挑战擂主...</source>
        <translation>Challenging the host...</translation>
    </message>
    <message>
        <source>正在接受挑战...</source>
        <translation>Waiting for a challenge...</translation>
    </message>
    <message>
        <source>正在查找地址…</source>
        <translation>Looking up the address…</translation>
    </message>
    <message>
        <source>---==开局==---</source>
        <translation>---== Game start ==---</translation>
    </message>
    <message>
        <source>你执黑，先下...</source>
        <translation>You play Black; your move...</translation>
    </message>
    <message>
        <source>你执白，对方先下...</source>
        <translation>You play White; your opponent moves first...</translation>
    </message>
    <message>
        <source>请告诉对方你的姓名</source>
        <translation>Please tell your opponent your name</translation>
    </message>
    <message>
        <source>%1：</source>
        <comment>speaker of a chat line: colour</comment>
        <translation>%1: </translation>
    </message>
    <message>
        <source>%1 %2：</source>
        <comment>speaker of a chat line: colour, name</comment>
        <translation>%1 %2: </translation>
    </message>
    <message>
        <source>对方已经断线！</source>
        <translation>The opponent has disconnected!</translation>
    </message>
    <message>
        <source>对方没有接收数据，连接已断开：%1(%2)</source>
        <translation>The opponent took no data; the connection was closed: %1(%2)</translation>
    </message>
    <message>
        <source>无法接受挑战：%1(%2)</source>
        <translation>Cannot wait for a challenge: %1(%2)</translation>
    </message>
    <message>
        <source>无法在端口%1上等待挑战：该端口需要管理员权限。请在“端口”中改用1024以上的端口（对方也须使用该端口），或安装软件包（它允许本程序使用端口%1）。</source>
        <translation>Cannot wait for a challenge on port %1: that port needs administrator rights. Enter a port above 1024 under “Port” (your opponent must use it too), or install the package (which lets this program use port %1).</translation>
    </message>
    <message>
        <source>无法在端口%1上等待挑战：该端口需要管理员权限。</source>
        <translation>Cannot wait for a challenge on port %1: that port needs administrator rights.</translation>
    </message>
    <message>
        <source>棋谱库中的这局棋</source>
        <translation>This game of the library</translation>
    </message>
    <message>
        <source>局面查找：请用右键在棋盘上拖出范围（Esc 取消）</source>
        <translation>Search by position: drag the region on the board with the right button (Esc cancels)</translation>
    </message>
    <message>
        <source>%1%2</source>
        <comment>count: winner, margin</comment>
        <translation>%1 by %2</translation>
    </message>
    <message>
        <source>和棋</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>黑胜</source>
        <translation>Black wins</translation>
    </message>
    <message>
        <source>白胜</source>
        <translation>White wins</translation>
    </message>
    <message>
        <source>%1子</source>
        <translation>%1 stones</translation>
    </message>
    <message>
        <source>%1又%2子</source>
        <translation>%1%2 stones</translation>
    </message>
    <message>
        <source>对局结束</source>
        <translation>Game over</translation>
    </message>
    <message>
        <source>下一手 (→，滚轮向下；PageDown 前进十手；↑↓ 上一个、下一个变化)</source>
        <translation>Next move (→, wheel down; PageDown forward ten moves; ↑↓ previous, next variation)</translation>
    </message>
    <message>
        <source>删除变化</source>
        <translation>Delete variation</translation>
    </message>
    <message>
        <source>设为主线</source>
        <translation>Make main line</translation>
    </message>
    <message>
        <source>删除当前变化（从分支处起的所有着手和注释）吗？</source>
        <translation>Delete the current variation (every move and comment from its fork on)?</translation>
    </message>
    <message>
        <source>1/4</source>
        <comment>of a stone</comment>
        <translation>¼</translation>
    </message>
    <message>
        <source>1/2</source>
        <comment>of a stone</comment>
        <translation>½</translation>
    </message>
    <message>
        <source>3/4</source>
        <comment>of a stone</comment>
        <translation>¾</translation>
    </message>
    <message>
        <source>双方连续停一手，现在计算结果吗？</source>
        <translation>Both players passed. Count the game now?</translation>
    </message>
    <message>
        <source>黑方认输吗？</source>
        <translation>Does Black resign?</translation>
    </message>
    <message>
        <source>白方认输吗？</source>
        <translation>Does White resign?</translation>
    </message>
    <message>
        <source>对局结束 %1</source>
        <translation>Game over: %1</translation>
    </message>
    <message>
        <source>坐标%1</source>
        <translation>point %1</translation>
    </message>
    <message>
        <source>坐标：横 1–19，竖 a–s</source>
        <translation>Coordinates: 1–19 across, a–s down</translation>
    </message>
    <message>
        <source>坐标：横 A–T，竖 19–1</source>
        <translation>Coordinates: A–T across, 19–1 up</translation>
    </message>
    <message>
        <source>对方的落子无法下：坐标%1</source>
        <translation>The rival&apos;s move cannot be played: point %1</translation>
    </message>
    <message>
        <source>已下%1手  共 %2 手。</source>
        <translation>Move %1  of %2.</translation>
    </message>
    <message>
        <source> 白停一手</source>
        <translation>, White passed</translation>
    </message>
    <message>
        <source> 黑停一手</source>
        <translation>, Black passed</translation>
    </message>
    <message>
        <source> 白%1</source>
        <translation>, White %1</translation>
    </message>
    <message>
        <source> 黑%1</source>
        <translation>, Black %1</translation>
    </message>
    <message>
        <source>分析</source>
        <translation>Analyse</translation>
    </message>
    <message>
        <source>复盘分析…</source>
        <translation>Game review…</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>文件[&amp;F]</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>创建新的棋谱库</source>
        <translation>New library</translation>
    </message>
    <message>
        <source>打开棋谱库</source>
        <translation>Open library</translation>
    </message>
    <message>
        <source>关闭棋谱库</source>
        <translation>Close library</translation>
    </message>
    <message>
        <source>导入数据</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>导入Tarvel棋谱库</source>
        <translation>Import Tarvel library</translation>
    </message>
    <message>
        <source>导入SGF、MGT文件</source>
        <translation>Import SGF, MGT files</translation>
    </message>
    <message>
        <source>导入其它棋谱库</source>
        <translation>Import other libraries</translation>
    </message>
    <message>
        <source>导出数据</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>导出SGF、MGT文件</source>
        <translation>Export SGF, MGT files</translation>
    </message>
    <message>
        <source>导出Tarvel棋谱库</source>
        <translation>Export Tarvel library</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>编辑[&amp;E]</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>编辑记录</source>
        <translation>Edit game info</translation>
    </message>
    <message>
        <source>查找[&amp;S]</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>模糊查找</source>
        <translation>Search by words</translation>
    </message>
    <message>
        <source>设置过滤条件</source>
        <translation>Set filter</translation>
    </message>
    <message>
        <source>按局面查找</source>
        <translation>Search by position</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>创建新棋谱库</source>
        <translation>New library</translation>
    </message>
    <message>
        <source>没有选中的棋谱：当前的过滤条件下没有可显示的记录。</source>
        <translation>No game selected: the current filter shows no games.</translation>
    </message>
    <message>
        <source>没有选中的棋谱：请先在列表中选中一个棋谱。</source>
        <translation>No game selected: please select a game in the list first.</translation>
    </message>
    <message>
        <source>过滤：%1，查找：%2 — 显示 %3 / %4 局</source>
        <translation>Filter: %1, search: %2 — showing %3 / %4 games</translation>
    </message>
    <message>
        <source>过滤：%1 — 显示 %2 / %3 局</source>
        <translation>Filter: %1 — showing %2 / %3 games</translation>
    </message>
    <message>
        <source>查找：%1 — 显示 %2 / %3 局</source>
        <translation>Search: %1 — showing %2 / %3 games</translation>
    </message>
    <message>
        <source>Tarvel棋谱库管理</source>
        <translation>Tarvel Game Library</translation>
    </message>
    <message>
        <source>棋谱数据库(*.dbf)|*.dbf|所有文件(*.*)|*.*</source>
        <translation>Game libraries(*.dbf)|*.dbf|All files(*.*)|*.*</translation>
    </message>
    <message>
        <source>棋谱文件(*.sgf;*.mgt)|*.sgf;*.mgt|所有文件(*.*)|*.*</source>
        <translation>Game records(*.sgf;*.mgt)|*.sgf;*.mgt|All files(*.*)|*.*</translation>
    </message>
    <message>
        <source>导入棋谱文件(*.sgf;*.mgt)</source>
        <translation>Import game records(*.sgf;*.mgt)</translation>
    </message>
    <message>
        <source>正在导入棋谱文件...</source>
        <translation>Importing game records...</translation>
    </message>
    <message>
        <source>导入 %1 局，跳过重复 %2 局</source>
        <translation>Imported %1 games, skipped %2 duplicates</translation>
    </message>
    <message>
        <source>导入 %1 局（%2 局的注释和变化未收入棋谱库），跳过重复 %3 局</source>
        <translation>Imported %1 games (the comments and variations of %2 of them are not kept in the library), skipped %3 duplicates</translation>
    </message>
    <message>
        <source>
跳过5路到19路以外棋盘或不是围棋的棋谱 %1 局</source>
        <translation>
Skipped %1 games on boards other than 5×5 to 19×19 or not of Go</translation>
    </message>
    <message>
        <source>
其中 %1 局含有无法识别的文字，已换成“?”</source>
        <translation>
%1 of them hold text that could not be read, replaced by “?”</translation>
    </message>
    <message>
        <source>
其中 %1 局已存入棋谱库，但当前的过滤条件或查找使它们不在列表中显示。</source>
        <translation>
%1 of them were stored in the library, but the current filter or search keeps them out of the list.</translation>
    </message>
    <message>
        <source>正在导入棋谱库...</source>
        <translation>Importing the library...</translation>
    </message>
    <message>
        <source>目前还没有收集到其它比较流行的棋谱文件。
<byte value="xd"/>
<byte value="xd"/>您如果有，可先将它EMail给我，我会尽快回复您！</source>
        <translation>No other popular game library formats have been collected yet.

If you have one, please e-mail it to me and I will answer soon!</translation>
    </message>
    <message>
        <source>导入其它棋谱文件</source>
        <translation>Import other game files</translation>
    </message>
    <message>
        <source>导出棋谱文件(*.sgf;*.mgt)</source>
        <translation>Export game records(*.sgf;*.mgt)</translation>
    </message>
    <message>
        <source>正在导出棋谱文件...</source>
        <translation>Exporting game records...</translation>
    </message>
    <message>
        <source>列表中只显示了 %1 局棋谱（共 %2 局）。

“是”：导出显示的 %1 局
“否”：导出全部 %2 局</source>
        <translation>The list shows only %1 games (of %2).

“Yes”: export the %1 shown
“No”: export all %2</translation>
    </message>
    <message numerus="yes">
        <source>已导出 %1 局棋谱。</source>
        <translation>
            <numerusform>Exported %1 game.</numerusform>
            <numerusform>Exported %1 games.</numerusform>
        </translation>
    </message>
    <message>
        <source>正在导出棋谱库...</source>
        <translation>Exporting the library...</translation>
    </message>
    <message>
        <source>确实要删除这局棋谱吗？%1 对 %2</source>
        <translation>Do you really want to delete this game? %1 vs. %2</translation>
    </message>
    <message numerus="yes">
        <source>确实要删除这 %1 局棋谱吗？</source>
        <translation>
            <numerusform>Do you really want to delete this %1 game?</numerusform>
            <numerusform>Do you really want to delete these %1 games?</numerusform>
        </translation>
    </message>
    <message>
        <source>输入查找的词（用空格分开）：</source>
        <translation>Words to search for (separated by spaces):</translation>
    </message>
    <message>
        <source>棋谱已存入棋谱库，但当前的过滤条件或查找使它不在列表中显示。</source>
        <translation>The game was stored in the library, but the current filter or search keeps it out of the list.</translation>
    </message>
    <message>
        <source>打开上次使用的棋谱库 %1 吗？</source>
        <translation>Open the library used last time, %1?</translation>
    </message>
    <message>
        <source>请先创建或打开一个棋谱库，再导入棋谱文件。</source>
        <translation>Please create or open a library before importing game records.</translation>
    </message>
    <message>
        <source>正在查找局面……</source>
        <translation>Searching for the position…</translation>
    </message>
    <message>
        <source>局面查找：%1 局（%2 局无法读取）</source>
        <translation>Search by position: %1 games (%2 games could not be read)</translation>
    </message>
    <message>
        <source>局面查找：%1 局</source>
        <translation>Search by position: %1 games</translation>
    </message>
    <message>
        <source>按局面查找只能查找19路棋盘的局面：棋盘上是%1路的棋局。</source>
        <translation>The position search looks for 19×19 positions only: the board holds a %1×%1 game.</translation>
    </message>
</context>
<context>
    <name>TGameClock</name>
    <message>
        <source>超时</source>
        <translation>Time up</translation>
    </message>
    <message>
        <source>读秒 %1×%2</source>
        <translation>Byo-yomi %1×%2</translation>
    </message>
</context>
<context>
    <name>TGameControl</name>
    <message>
        <source>对方发来无法识别的对局指令，已忽略：%1</source>
        <translation>Your opponent sent a game command that is not understood; ignored: %1</translation>
    </message>
</context>
<context>
    <name>TGoApplication</name>
    <message>
        <source>Tarvel围棋 0.99 测试版(1999.6.10)</source>
        <translation>Tarvel Go 0.99 beta (1999.6.10)</translation>
    </message>
</context>
<context>
    <name>TGtpEngine</name>
    <message>
        <source>命令行的单引号没有结束</source>
        <translation>A single quote of the command line is not closed</translation>
    </message>
    <message>
        <source>命令行的双引号没有结束</source>
        <translation>A double quote of the command line is not closed</translation>
    </message>
    <message>
        <source>命令行以反斜杠结束</source>
        <translation>The command line ends with a backslash</translation>
    </message>
    <message>
        <source>电脑引擎启动后没有回答（%1）</source>
        <translation>The engine started but gave no answer (%1)</translation>
    </message>
    <message>
        <source>电脑引擎在%1秒内没有回答命令“%2”，已被结束</source>
        <translation>The engine did not answer the command &quot;%2&quot; within %1 seconds and was stopped</translation>
    </message>
    <message>
        <source>没有给出电脑引擎的命令行</source>
        <translation>No command line of the engine was given</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <comment>a fault of the command line, then the line</comment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>找不到电脑引擎程序“%1”</source>
        <translation>Engine program &quot;%1&quot; not found</translation>
    </message>
    <message>
        <source>无法启动电脑引擎“%1”：%2</source>
        <translation>Cannot start the engine &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>电脑引擎不能下%1路棋盘：%2</source>
        <translation>The engine cannot play on a %1×%1 board: %2</translation>
    </message>
    <message>
        <source>电脑引擎拒绝了命令“%1”：%2</source>
        <translation>The engine refused the command &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>电脑引擎的落子无法理解：“%1”</source>
        <translation>The engine&apos;s move is not understood: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>电脑引擎的回答无法理解：一行太长</source>
        <translation>The engine&apos;s answer is not understood: a line is too long</translation>
    </message>
    <message>
        <source>电脑引擎对命令“%1”的回答太长（超过%2 MB），不是GTP的回答：“%3”</source>
        <translation>The engine&apos;s answer to the command &quot;%1&quot; is too long (over %2 MB) and is no GTP answer: &quot;%3&quot;</translation>
    </message>
    <message>
        <source>电脑引擎的回答无法理解：“%1”</source>
        <translation>The engine&apos;s answer is not understood: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>电脑引擎没有被问就回答了：“%1”</source>
        <translation>The engine answered without being asked: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>电脑引擎的回答和命令对不上：“%1”得到“%2”</source>
        <translation>The engine&apos;s answer does not match the command: &quot;%1&quot; got &quot;%2&quot;</translation>
    </message>
    <message>
        <source>电脑引擎意外退出（崩溃）</source>
        <translation>The engine exited unexpectedly (it crashed)</translation>
    </message>
    <message>
        <source>电脑引擎意外退出（退出码 %1）</source>
        <translation>The engine exited unexpectedly (exit code %1)</translation>
    </message>
    <message>
        <source>电脑引擎意外退出（崩溃），命令“%1”没有回答</source>
        <translation>The engine exited unexpectedly (it crashed); command &quot;%1&quot; got no answer</translation>
    </message>
    <message>
        <source>电脑引擎意外退出（退出码 %1），命令“%2”没有回答</source>
        <translation>The engine exited unexpectedly (exit code %1); command &quot;%2&quot; got no answer</translation>
    </message>
    <message>
        <source>电脑引擎说：%1</source>
        <translation>The engine said: %1</translation>
    </message>
</context>
<context>
    <name>TInputForm</name>
    <message>
        <source>输入信息</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>输入过滤字串：</source>
        <translation>Filter text:</translation>
    </message>
    <message>
        <source>确  定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取  消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>清  除</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>TLibraryModel</name>
    <message>
        <source>赛事</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>执黑</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>执白</source>
        <translation>White</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>落子数</source>
        <translation>Moves</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>地点</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>路数</source>
        <translation>Board</translation>
    </message>
</context>
<context>
    <name>TLongRun</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>正在停止……</source>
        <translation>Stopping…</translation>
    </message>
</context>
<context>
    <name>TMarkupTools</name>
    <message>
        <source>标签：点击棋盘加上或去掉字母</source>
        <translation>Label: click the board to add or remove a letter</translation>
    </message>
    <message>
        <source>三角：点击棋盘加上或去掉</source>
        <translation>Triangle: click the board to add or remove</translation>
    </message>
    <message>
        <source>方块：点击棋盘加上或去掉</source>
        <translation>Square: click the board to add or remove</translation>
    </message>
    <message>
        <source>圆圈：点击棋盘加上或去掉</source>
        <translation>Circle: click the board to add or remove</translation>
    </message>
    <message>
        <source>叉：点击棋盘加上或去掉</source>
        <translation>Cross: click the board to add or remove</translation>
    </message>
</context>
<context>
    <name>TNetGame</name>
    <message>
        <source>你认输了。</source>
        <translation>You resigned.</translation>
    </message>
    <message>
        <source>已请求悔棋，等待对方答复…</source>
        <translation>Undo asked; waiting for your opponent&apos;s answer…</translation>
    </message>
    <message>
        <source>已请求计算，等待对方答复…</source>
        <translation>Count asked; waiting for your opponent&apos;s answer…</translation>
    </message>
    <message>
        <source>已向擂主提出对局设定，等待答复…</source>
        <translation>Setup proposed to the host; waiting for the answer…</translation>
    </message>
    <message>
        <source>开始计算：双方点选死子，再按“同意”。</source>
        <translation>Counting starts: both sides click the dead stones, then press “Agree”.</translation>
    </message>
    <message>
        <source>你已同意，等待对方同意…</source>
        <translation>You agreed; waiting for your opponent to agree…</translation>
    </message>
    <message>
        <source>你的时间已用完。</source>
        <translation>Your time is up.</translation>
    </message>
    <message>
        <source>对方停一手。</source>
        <translation>Your opponent passes.</translation>
    </message>
    <message>
        <source>对方认输了。</source>
        <translation>Your opponent resigned.</translation>
    </message>
    <message>
        <source>对方请求悔棋。</source>
        <translation>Your opponent asks to undo.</translation>
    </message>
    <message>
        <source>对方请求计算。</source>
        <translation>Your opponent asks to count.</translation>
    </message>
    <message>
        <source>对方同意悔棋。</source>
        <translation>Your opponent agrees to the undo.</translation>
    </message>
    <message>
        <source>对方不同意悔棋。</source>
        <translation>Your opponent refuses the undo.</translation>
    </message>
    <message>
        <source>对方不同意计算。</source>
        <translation>Your opponent refuses to count.</translation>
    </message>
    <message>
        <source>对方同意了死子的标记。</source>
        <translation>Your opponent agrees with the dead stones marked.</translation>
    </message>
    <message>
        <source>对方的对局设定在开局落子之后才到，已拒绝。</source>
        <translation>Your opponent&apos;s setup came after the first move and was refused.</translation>
    </message>
    <message>
        <source>擂主不同意对局设定，按原设定对局。</source>
        <translation>The host refuses the setup; the game keeps the old one.</translation>
    </message>
    <message>
        <source>对方的时间已用完。</source>
        <translation>Your opponent&apos;s time is up.</translation>
    </message>
    <message>
        <source>%1分钟</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1分%2秒</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>对方的指令此时不能执行，已忽略：%1</source>
        <translation>Your opponent&apos;s command cannot be carried out now; ignored: %1</translation>
    </message>
    <message>
        <source>对局设定：你执黑</source>
        <translation>Game settings: you play Black</translation>
    </message>
    <message>
        <source>对局设定：你执白</source>
        <translation>Game settings: you play White</translation>
    </message>
    <message>
        <source>，黑先放%1子</source>
        <translation>, Black places %1 handicap stones</translation>
    </message>
    <message>
        <source>，贴%1目</source>
        <translation>, komi %1</translation>
    </message>
    <message>
        <source>，用时%1</source>
        <translation>, main time %1</translation>
    </message>
    <message>
        <source>，读秒%1×%2次</source>
        <translation>, byo-yomi %1 × %2</translation>
    </message>
    <message>
        <source>。</source>
        <comment>the end of the setup line</comment>
        <translation>.</translation>
    </message>
    <message>
        <source>对局结束：%1</source>
        <translation>Game over: %1</translation>
    </message>
    <message>
        <source>，%1路棋盘</source>
        <translation>, %1×%1 board</translation>
    </message>
</context>
<context>
    <name>TNetGo</name>
    <message>
        <source>对方未先问候就发来对局指令，已忽略：%1</source>
        <translation>Your opponent sent a game command before its greeting; ignored: %1</translation>
    </message>
</context>
<context>
    <name>TNewGameForm</name>
    <message>
        <source>%1路</source>
        <translation>%1×%1</translation>
    </message>
    <message>
        <source>新游戏</source>
        <translation>New game</translation>
    </message>
    <message>
        <source>棋  盘：</source>
        <translation>Board:</translation>
    </message>
    <message>
        <source>确  定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取  消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TPositionResultModel</name>
    <message>
        <source>赛事</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>执黑</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>执白</source>
        <translation>White</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>匹配手</source>
        <translation>At move</translation>
    </message>
    <message>
        <source>第 %1 手后出现此局面（%2，黑白互换）</source>
        <translation>The position appears after move %1 (%2, colours swapped)</translation>
    </message>
    <message>
        <source>第 %1 手后出现此局面（%2）</source>
        <translation>The position appears after move %1 (%2)</translation>
    </message>
</context>
<context>
    <name>TPositionSearchDialog</name>
    <message>
        <source>按局面查找</source>
        <translation>Search by position</translation>
    </message>
    <message>
        <source>查找棋盘上这一部分的局面</source>
        <translation>Search the position in this part of the board</translation>
    </message>
    <message>
        <source>全盘</source>
        <translation>Whole board</translation>
    </message>
    <message>
        <source>左上角</source>
        <translation>Upper left corner</translation>
    </message>
    <message>
        <source>右上角</source>
        <translation>Upper right corner</translation>
    </message>
    <message>
        <source>左下角</source>
        <translation>Lower left corner</translation>
    </message>
    <message>
        <source>右下角</source>
        <translation>Lower right corner</translation>
    </message>
    <message>
        <source>在棋盘上用右键框选范围</source>
        <translation>Drag a region on the board with the right button</translation>
    </message>
    <message>
        <source>黑白互换也算</source>
        <translation>Colours swapped count too</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TPositionSearchPanel</name>
    <message>
        <source>显示全部棋谱</source>
        <translation>Show all games</translation>
    </message>
    <message>
        <source>下一手</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>次数</source>
        <translation>Games</translation>
    </message>
    <message>
        <source>黑胜</source>
        <translation>Black wins</translation>
    </message>
    <message>
        <source>首局</source>
        <translation>First game</translation>
    </message>
    <message>
        <source>局面查找：%1 局（已取消，仅为部分结果）</source>
        <translation>Search by position: %1 games (cancelled; partial results)</translation>
    </message>
    <message>
        <source>局面查找：%1 局</source>
        <translation>Search by position: %1 games</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>第一个这样下的棋谱：第 %1 条记录（双击打开）</source>
        <translation>First game with this move: record %1 (double-click to open)</translation>
    </message>
</context>
<context>
    <name>TPrompt</name>
    <message>
        <source>是(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>否(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TReviewWindow</name>
    <message>
        <source>复盘分析</source>
        <translation>Game review</translation>
    </message>
    <message>
        <source>分析</source>
        <translation>Analyse</translation>
    </message>
    <message>
        <source>电脑引擎为棋盘上的局面给出最佳着法和形势判断（F5）</source>
        <translation>The engine gives its best moves and its estimate of the position on the board (F5)</translation>
    </message>
    <message>
        <source>开始复盘</source>
        <translation>Review</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>同时运行的电脑引擎数</source>
        <translation>How many engines run at once</translation>
    </message>
    <message>
        <source>损失超过这么多目的着法算作失误</source>
        <translation>A move that loses more points than this is a mistake</translation>
    </message>
    <message>
        <source>引擎数：</source>
        <translation>Engines:</translation>
    </message>
    <message>
        <source>失误（目）：</source>
        <translation>Mistake (points):</translation>
    </message>
    <message>
        <source>第%1手 %2 %3 损失%4目，最佳 %5</source>
        <translation>Move %1 %2 %3 loses %4 points, best %5</translation>
    </message>
    <message>
        <source>白</source>
        <translation>White</translation>
    </message>
    <message>
        <source>黑</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>电脑思考中…</source>
        <translation>The computer is thinking…</translation>
    </message>
    <message>
        <source>双方相当</source>
        <translation>Even</translation>
    </message>
    <message>
        <source>黑领先约%1目</source>
        <translation>Black leads by about %1 points</translation>
    </message>
    <message>
        <source>白领先约%1目</source>
        <translation>White leads by about %1 points</translation>
    </message>
    <message>
        <source>电脑引擎没有给出形势判断</source>
        <translation>The engine gave no estimate</translation>
    </message>
    <message>
        <source>地盘</source>
        <translation>Territory</translation>
    </message>
    <message>
        <source>分析时在棋盘上用淡色方块标出电脑引擎判断的双方地盘</source>
        <translation>While analysing, faint squares on the board show each side&apos;s territory as the engine sees it</translation>
    </message>
    <message>
        <source>复盘分析只用于19路棋盘</source>
        <translation>Game review works on 19×19 boards only</translation>
    </message>
</context>
<context>
    <name>TSocketErrors</name>
    <message>
        <source>系统调用被中断</source>
        <translation>A system call was interrupted</translation>
    </message>
    <message>
        <source>套接字句柄无效</source>
        <translation>The socket handle is not valid</translation>
    </message>
    <message>
        <source>没有权限：系统不允许本程序使用这个端口或地址</source>
        <translation>Permission denied: the system does not let this program use that port or address</translation>
    </message>
    <message>
        <source>地址参数无效</source>
        <translation>The address argument is not valid</translation>
    </message>
    <message>
        <source>参数无效</source>
        <translation>An argument is not valid</translation>
    </message>
    <message>
        <source>打开的文件和连接太多，系统资源已用完</source>
        <translation>Too many open files and connections: the system has run out of them</translation>
    </message>
    <message>
        <source>操作暂时无法完成，请稍后再试</source>
        <translation>The operation cannot be done now; please try again later</translation>
    </message>
    <message>
        <source>操作正在进行中</source>
        <translation>The operation is in progress</translation>
    </message>
    <message>
        <source>同一操作已在进行中</source>
        <translation>The same operation is already in progress</translation>
    </message>
    <message>
        <source>所用的对象不是套接字</source>
        <translation>The object used is not a socket</translation>
    </message>
    <message>
        <source>没有给出目标地址</source>
        <translation>No destination address was given</translation>
    </message>
    <message>
        <source>消息太长，无法发送</source>
        <translation>The message is too long to send</translation>
    </message>
    <message>
        <source>套接字的协议类型不对</source>
        <translation>The protocol is of the wrong type for the socket</translation>
    </message>
    <message>
        <source>不支持所选的协议选项</source>
        <translation>The protocol option chosen is not supported</translation>
    </message>
    <message>
        <source>系统不支持这种协议</source>
        <translation>The system does not support this protocol</translation>
    </message>
    <message>
        <source>系统不支持这种套接字</source>
        <translation>The system does not support this kind of socket</translation>
    </message>
    <message>
        <source>套接字不支持这个操作</source>
        <translation>The socket does not support this operation</translation>
    </message>
    <message>
        <source>系统不支持这个协议族</source>
        <translation>The system does not support this protocol family</translation>
    </message>
    <message>
        <source>系统不支持这种地址（IPv4/IPv6）</source>
        <translation>The system does not support this kind of address (IPv4/IPv6)</translation>
    </message>
    <message>
        <source>端口已被另一个程序占用</source>
        <translation>The port is in use by another program</translation>
    </message>
    <message>
        <source>本机没有这个地址</source>
        <translation>This computer has no such address</translation>
    </message>
    <message>
        <source>本机的网络已断开</source>
        <translation>This computer&apos;s network is down</translation>
    </message>
    <message>
        <source>无法到达对方所在的网络</source>
        <translation>The opponent&apos;s network cannot be reached</translation>
    </message>
    <message>
        <source>网络重置，连接已断开</source>
        <translation>The network was reset and the connection dropped</translation>
    </message>
    <message>
        <source>连接被本机中止</source>
        <translation>The connection was aborted by this computer</translation>
    </message>
    <message>
        <source>连接被对方重置</source>
        <translation>The connection was reset by the opponent</translation>
    </message>
    <message>
        <source>缓冲区已满，数据发不出去</source>
        <translation>The buffers are full; the data cannot be sent</translation>
    </message>
    <message>
        <source>已经连接，不能再次连接</source>
        <translation>Already connected; cannot connect again</translation>
    </message>
    <message>
        <source>尚未连接，不能收发数据</source>
        <translation>Not connected yet; no data can be sent or received</translation>
    </message>
    <message>
        <source>连接已关闭，不能再发送数据</source>
        <translation>The connection is shut down; no more data can be sent</translation>
    </message>
    <message>
        <source>引用太多，无法完成</source>
        <translation>Too many references; cannot be done</translation>
    </message>
    <message>
        <source>连接超时：对方没有应答</source>
        <translation>The connection timed out: the opponent did not answer</translation>
    </message>
    <message>
        <source>连接被拒绝：对方的这个端口上没有擂主在等待挑战</source>
        <translation>Connection refused: no host is waiting for a challenge on that port</translation>
    </message>
    <message>
        <source>符号链接的层级太多</source>
        <translation>Too many levels of symbolic links</translation>
    </message>
    <message>
        <source>名称太长</source>
        <translation>The name is too long</translation>
    </message>
    <message>
        <source>对方主机已关机</source>
        <translation>The opponent&apos;s computer is down</translation>
    </message>
    <message>
        <source>没有通往对方主机的路由</source>
        <translation>There is no route to the opponent&apos;s computer</translation>
    </message>
    <message>
        <source>目录不为空</source>
        <translation>The directory is not empty</translation>
    </message>
    <message>
        <source>进程太多</source>
        <translation>Too many processes</translation>
    </message>
    <message>
        <source>用户太多</source>
        <translation>Too many users</translation>
    </message>
    <message>
        <source>磁盘配额已用完</source>
        <translation>The disk quota is used up</translation>
    </message>
    <message>
        <source>网络文件句柄已失效</source>
        <translation>The network file handle is stale</translation>
    </message>
    <message>
        <source>远程路径的层级太多</source>
        <translation>Too many levels of remote path</translation>
    </message>
    <message>
        <source>网络子系统不可用</source>
        <translation>The network subsystem is not available</translation>
    </message>
    <message>
        <source>网络库的版本不受支持</source>
        <translation>The version of the network library is not supported</translation>
    </message>
    <message>
        <source>网络库尚未初始化</source>
        <translation>The network library is not started yet</translation>
    </message>
    <message>
        <source>找不到这个主机名</source>
        <translation>The host name is not found</translation>
    </message>
    <message>
        <source>暂时查不到主机名：名称服务没有应答，请稍后再试</source>
        <translation>The host name cannot be looked up now: the name service did not answer; please try again later</translation>
    </message>
    <message>
        <source>查找主机名时出现无法恢复的错误</source>
        <translation>An error that cannot be recovered from happened looking up the host name</translation>
    </message>
    <message>
        <source>这个主机名没有可用的地址</source>
        <translation>The host name has no usable address</translation>
    </message>
</context>
<context>
    <name>WidgetText</name>
    <message>
        <source>&apos;%1&apos; 不是有效的整数</source>
        <translation>&apos;%1&apos; is not a valid integer</translation>
    </message>
</context>
</TS>
