<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>TAboutForm</name>
    <message>
        <source>启动时显示本窗口</source>
        <translation>Show this window at start</translation>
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
</context>
<context>
    <name>TGoApplication</name>
    <message>
        <source>Tarvel围棋 0.99 测试版(1999.6.10)</source>
        <translation>Tarvel Go 0.99 beta (1999.6.10)</translation>
    </message>
</context>
</TS>
